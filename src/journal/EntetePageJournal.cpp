/*
 * Builds the fixed opening of the journal page as one string: styles, script and three texts put
 * into a template. While the page loads, the script lines that follow it call AjouterEvenement,
 * which pushes one record per event into the Evenements array; the load handler then draws the
 * filter row, fills its lists from the values found in that array and calls Afficher. Afficher
 * reads the filters afresh at each press of the button, keeps the matching records and rebuilds
 * the table. The filter lists are built once, so the events must be there before the load handler
 * runs.
 */
#include "journal/EntetePageJournal.h"

#include "journal/Const_JournalEvenements.h"

namespace
{

// The page's markup and script. %1 to %3 are the page's texts. The body and html
// elements stay open so that the appended event lines remain inside the page.
const char *const Modele =
    R"HTML(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Journal</title>
<style>
.titre{font-family:Verdana,Arial,Helvetica,sans-serif;font-size:11px;font-weight:bold;height:25px}
.titrebord{font-family:Verdana,Arial,Helvetica,sans-serif;font-size:11px;font-weight:bold;height:25px;border:1px solid #000000}
.contenu{font-family:Verdana,Arial,Helvetica,sans-serif;font-size:10px;height:25px;border-bottom:1px solid #999999}
.contenuborddroit{font-family:Verdana,Arial,Helvetica,sans-serif;font-size:10px;height:25px;border-bottom:1px solid #999999;border-right:1px solid #999999}
.contenubordgauche{font-family:Verdana,Arial,Helvetica,sans-serif;font-size:10px;height:25px;border-bottom:1px solid #999999;border-left:1px solid #999999}
.contenuvide{font-family:Verdana,Arial,Helvetica,sans-serif;font-size:10px;height:25px}
.saisie{font-family:Verdana,Arial,Helvetica,sans-serif;font-size:10px;width:22px}
.saisietexte{font-family:Verdana,Arial,Helvetica,sans-serif;font-size:10px}
.bouton{font-family:Verdana,Arial,Helvetica,sans-serif;font-size:10px;font-weight:bold}
</style>
<script type="text/javascript">
var Evenements = [];
function AjouterEvenement(AProcessID, ACategorie, APriorite, AInfos, ADetail, AStringDate, AStringTime) {
  var d = AStringDate.split("/"), t = AStringTime.split(":");
  var date = new Date(parseInt(d[2], 10), parseInt(d[1], 10) - 1, parseInt(d[0], 10),
                      parseInt(t[0], 10), parseInt(t[1], 10), parseInt(t[2], 10), parseInt(t[3], 10));
  Evenements.push({rang: Evenements.length, pid: AProcessID, categorie: ACategorie, priorite: APriorite,
                   infos: AInfos, detail: ADetail, texteDate: AStringDate, texteHeure: AStringTime,
                   valeur: date.getTime()});
}
function Echapper(t) {
  if (t === undefined || t === null || t === "") return "&nbsp;";
  return String(t).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/\n/g, "<br>");
}
function Distincts(champ) {
  var vus = {}, liste = [];
  for (var i = 0; i < Evenements.length; i++) {
    var v = Evenements[i][champ];
    if (!vus.hasOwnProperty(v)) { vus[v] = true; liste.push(v); }
  }
  return liste.sort();
}
function RemplirListe(id, champ) {
  var s = document.getElementById(id), valeurs = Distincts(champ);
  s.options.length = 0;
  s.options[0] = new Option("", "");
  for (var i = 0; i < valeurs.length; i++) s.options[s.options.length] = new Option(valeurs[i], valeurs[i]);
}
function Champ(id) { return document.getElementById(id).value; }
function LireDate(prefixe, fin) {
  var j = Champ(prefixe + "J"), m = Champ(prefixe + "M"), a = Champ(prefixe + "A");
  if (j === "" || m === "" || a === "") return null;
  var h = Champ(prefixe + "H"), mn = Champ(prefixe + "N");
  if (h === "" && mn === "") { h = fin ? 23 : 0; mn = fin ? 59 : 0; }
  return new Date(2000 + parseInt(a, 10), parseInt(m, 10) - 1, parseInt(j, 10),
                  parseInt(h || 0, 10), parseInt(mn || 0, 10), fin ? 59 : 0, fin ? 999 : 0).getTime();
}
function Suivant(champ, idSuivant) {
  if (champ.value.length >= 2 && idSuivant) document.getElementById(idSuivant).focus();
}
function Afficher() {
  var pid = Champ("fPid"), cat = Champ("fCategorie"), pri = Champ("fPriorite");
  var debut = LireDate("d", false), fin = LireDate("f", true);
  var liste = [];
  for (var i = 0; i < Evenements.length; i++) {
    var e = Evenements[i];
    if (pid !== "" && e.pid != pid) continue;
    if (cat !== "" && e.categorie != cat) continue;
    if (pri !== "" && e.priorite != pri) continue;
    if (debut !== null && e.valeur < debut) continue;
    if (fin !== null && e.valeur > fin) continue;
    liste.push(e);
  }
  liste.sort(function (a, b) { return b.valeur - a.valeur || a.rang - b.rang; });
  var html = '<table cellspacing="0" cellpadding="2" width="100%"><tr>';
  var titres = ["ProcessID", "Catégorie", "Priorité", "Description", "Detail", "Date", "Heure"];
  for (var t = 0; t < titres.length; t++) html += '<td class="titrebord">' + titres[t] + '</td>';
  html += '</tr>';
  var couleur = "#F3F3F3", precedent = null;
  for (var k = 0; k < liste.length; k++) {
    var ev = liste[k];
    if (precedent === null || ev.valeur !== precedent) couleur = (couleur === "#FFFFFF") ? "#F3F3F3" : "#FFFFFF";
    precedent = ev.valeur;
    html += '<tr style="background-color:' + couleur + '">' +
      '<td class="contenubordgauche">' + Echapper(ev.pid) + '</td>' +
      '<td class="contenu">' + Echapper(ev.categorie) + '</td>' +
      '<td class="contenu">' + Echapper(ev.priorite) + '</td>' +
      '<td class="contenu">' + Echapper(ev.infos) + '</td>' +
      '<td class="contenu">' + Echapper(ev.detail) + '</td>' +
      '<td class="contenu">' + Echapper(ev.texteDate) + '</td>' +
      '<td class="contenuborddroit">' + Echapper(ev.texteHeure) + '</td></tr>';
  }
  html += '</table>';
  document.getElementById("liste").innerHTML = html;
}
function SaisieDate(p) {
  return '<input class="saisie" maxlength="2" id="' + p + 'J" onkeyup="Suivant(this,\'' + p + 'M\')">/' +
         '<input class="saisie" maxlength="2" id="' + p + 'M" onkeyup="Suivant(this,\'' + p + 'A\')">/' +
         '<input class="saisie" maxlength="2" id="' + p + 'A" onkeyup="Suivant(this,\'' + p + 'H\')"> ' +
         '<input class="saisie" maxlength="2" id="' + p + 'H" onkeyup="Suivant(this,\'' + p + 'N\')">:' +
         '<input class="saisie" maxlength="2" id="' + p + 'N">';
}
window.onload = function () {
  document.getElementById("filtres").innerHTML =
    '<table cellspacing="0" cellpadding="2"><tr><td class="titrebord">ProcessID</td><td class="titrebord">Catégorie</td>' +
    '<td class="titrebord">Priorité</td><td class="titrebord">Date de début</td><td class="titrebord">Date de  fin</td><td class="titre"></td></tr>' +
    '<tr><td class="contenubordgauche"><select class="saisietexte" id="fPid"></select></td>' +
    '<td class="contenu"><select class="saisietexte" id="fCategorie"></select></td>' +
    '<td class="contenu"><select class="saisietexte" id="fPriorite"></select></td>' +
    '<td class="contenu">' + SaisieDate("d") + '</td><td class="contenuborddroit">' + SaisieDate("f") + '</td>' +
    '<td class="contenuvide"><input type="button" class="bouton" value="Valider" onclick="Afficher()"></td></tr></table>';
  RemplirListe("fPid", "pid");
  RemplirListe("fCategorie", "categorie");
  RemplirListe("fPriorite", "priorite");
  Afficher();
};
</script></head><body>
<p class="titre">%1</p><div id="filtres"></div>
<p class="titre">%2</p><div id="liste"></div>
<noscript><p class="titre">%3</p></noscript>
)HTML";

} // namespace

// AjouterEvenement turns the texts "dd/MM/yyyy" and "hh:mm:ss:ms" into one millisecond value,
// taking 1 off the month because script months start at 0. Afficher sorts on that value, then on
// arrival rank, and changes the row colour when the value changes, so events of the same
// millisecond share a colour. A date filter counts only when day, month and year are filled:
// 5/3/24 without a time means 5 March 2024, from 00:00:00.000 as a start or up to 23:59:59.999 as
// an end.
QString EntetePageJournal()
{
    // The three texts go in through one arg call, so a %1 inside a text is not replaced in turn.
    // The template's other percent sign, in width="100%", is followed by a quote and is no place
    // marker; a percent sign followed by a digit added to the script would be taken for one.
    QString page =
        QString::fromUtf8(Modele).arg(platform::Texte(ressources::JE_ChoisissezLesFiltres),
                                      platform::Texte(ressources::JE_ListeDesEvenements),
                                      platform::Texte(ressources::JE_ActiverJavascript));
    // Puts the whole page on one line, line feeds inside the inserted texts included. The script
    // still runs because its statements end in semicolons and it has no // comments: one such
    // comment would swallow the rest of the script. The \n in Echapper's pattern is a backslash
    // and a letter in the raw string, so it is left alone.
    page.remove(QLatin1Char('\n'));
    // The byte order mark must be the very first character of the file to be taken as the UTF-8
    // signature, so this string belongs at offset 0 of an empty file.
    return QChar(0xFEFF) + page;
}
