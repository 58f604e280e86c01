#!/usr/bin/env python3
"""Checks the event journal page in headless Chromium by reading the page's DOM.

Usage: verifier_page.py <page generator> <work folder>

The generator writes a journal with known events and prints the path of its HTML page.
Chromium loads the page as it is, then copies of it whose one appended script line applies
a filter through the page's own fields and its Afficher() function, as a user would with
"Valider". Each dumped DOM must list the expected events, newest first.

Exit codes: 0 passed, 1 failed, 77 skipped (Chromium unavailable and not installable).
"""
import html.parser
import os
import shutil
import subprocess
import sys
import tempfile

IGNORE = 77
MESSAGE_IGNORE = "Chromium indisponible : test du journal dans le navigateur ignoré"

COLONNES = ["ProcessID", "Catégorie", "Priorité", "Description", "Detail", "Date", "Heure"]

# The events of the generator, as the page must show them (Description, Detail, Date, Heure).
DEMARRAGE = ("Démarrage", "premier écrit", "05/03/2026", "10:00:00:0")
BLACKLISTAGE = ("Blacklistage", "127.0.0.9", "05/03/2026", "09:00:00:0")
CITE = ('Titre "cité"\nsuite', "détail <b>brut</b>", "06/03/2026", "08:00:00:0")
ARRET = ("Arrêt", "même instant que Démarrage", "05/03/2026", "10:00:00:0")
VEILLE = ("Veille", "c:\\dossier\\l'adresse", "04/03/2026", "23:59:59:999")
LF = ('a"b\nc', "ligne 1\nligne 2", "04/03/2026", "22:00:00:0")

# (name, script applied after the page's own onload, expected rows in order)
CAS = [
    ("sans filtre", None, [CITE, DEMARRAGE, ARRET, BLACKLISTAGE, VEILLE, LF]),
    ("catégorie", 'document.getElementById("fCategorie").value = "Sécurité";',
     [CITE, BLACKLISTAGE]),
    ("priorité", 'document.getElementById("fPriorite").value = "Anomalie";', [CITE]),
    ("date de début",
     'var v = {dJ: "05", dM: "03", dA: "26", dH: "10", dN: "00"};'
     ' for (var k in v) document.getElementById(k).value = v[k];',
     [CITE, DEMARRAGE, ARRET]),
    ("date de fin sans heure",
     'var v = {fJ: "05", fM: "03", fA: "26"};'
     ' for (var k in v) document.getElementById(k).value = v[k];',
     [DEMARRAGE, ARRET, BLACKLISTAGE, VEILLE, LF]),
]


def trouver_chromium():
    for nom in ("chromium", "chromium-browser"):
        chemin = shutil.which(nom)
        if chemin:
            return chemin
    return None


def installer_chromium():
    """Installs Debian's chromium package, as root or through sudo; quietly."""
    if os.geteuid() == 0:
        prefixe = []
    elif shutil.which("sudo") and subprocess.run(
            ["sudo", "-n", "true"], stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL).returncode == 0:
        prefixe = ["sudo", "-n"]
    else:
        return None
    if not shutil.which("apt-get"):
        return None
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    installer = prefixe + ["apt-get", "install", "-y", "-qq", "--no-install-recommends",
                           "chromium"]
    silence = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL, "env": env}
    if subprocess.run(installer, **silence).returncode != 0:
        # Package lists may be missing or stale.
        subprocess.run(prefixe + ["apt-get", "update", "-qq"], **silence)
        subprocess.run(installer, **silence)
    return trouver_chromium()


class LecteurListe(html.parser.HTMLParser):
    """Collects the cells of the table inside <div id="liste">; <br> becomes a line break."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.profondeur_liste = 0
        self.lignes = []
        self.cellule = None

    def handle_starttag(self, tag, attrs):
        if self.profondeur_liste:
            if tag == "div":
                self.profondeur_liste += 1
            elif tag == "tr":
                self.lignes.append([])
            elif tag == "td":
                self.cellule = []
            elif tag == "br" and self.cellule is not None:
                self.cellule.append("\n")
        elif tag == "div" and dict(attrs).get("id") == "liste":
            self.profondeur_liste = 1

    def handle_endtag(self, tag):
        if not self.profondeur_liste:
            return
        if tag == "div":
            self.profondeur_liste -= 1
        elif tag == "td" and self.cellule is not None:
            self.lignes[-1].append("".join(self.cellule).replace("\xa0", ""))
            self.cellule = None

    def handle_data(self, data):
        if self.profondeur_liste and self.cellule is not None:
            self.cellule.append(data)


def lire_dom(chromium, page, profil):
    commande = [chromium, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                "--disable-dev-shm-usage", "--user-data-dir=" + profil, "--dump-dom",
                "file://" + page]
    resultat = subprocess.run(commande, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              timeout=120)
    if resultat.returncode != 0:
        raise RuntimeError("chromium a échoué (%d) : %s" % (
            resultat.returncode, resultat.stderr.decode("utf-8", "replace")[-2000:]))
    return resultat.stdout.decode("utf-8")


def verifier(nom, dom, attendus):
    lecteur = LecteurListe()
    lecteur.feed(dom)
    erreurs = []
    if not lecteur.lignes:
        return ["%s : aucune liste d'évènements dans la page" % nom]
    if lecteur.lignes[0] != COLONNES:
        erreurs.append("%s : colonnes %r" % (nom, lecteur.lignes[0]))
    obtenus = [tuple(ligne[3:7]) for ligne in lecteur.lignes[1:]]
    if obtenus != attendus:
        erreurs.append("%s : lignes obtenues\n  %s\nattendues\n  %s" % (
            nom, "\n  ".join(map(repr, obtenus)), "\n  ".join(map(repr, attendus))))
    return erreurs


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    generateur, travail = sys.argv[1], os.path.abspath(sys.argv[2])
    os.makedirs(travail, exist_ok=True)

    chromium = trouver_chromium() or installer_chromium()
    if not chromium:
        print(MESSAGE_IGNORE)
        return IGNORE

    sortie = subprocess.run([generateur, os.path.join(travail, "journal")],
                            stdout=subprocess.PIPE, check=True)
    page = sortie.stdout.decode("utf-8").strip()
    with open(page, "rb") as f:
        contenu = f.read()

    erreurs = []
    with tempfile.TemporaryDirectory(dir=travail) as profil:
        for numero, (nom, filtre, attendus) in enumerate(CAS):
            cible = page
            if filtre is not None:
                cible = os.path.join(travail, "journal", "filtre_%d.html" % numero)
                ligne = ('<SCRIPT>window.addEventListener("load", function () { %s Afficher(); '
                         '});</SCRIPT>\r\n' % filtre)
                with open(cible, "wb") as f:
                    f.write(contenu + ligne.encode("utf-8"))
            erreurs += verifier(nom, lire_dom(chromium, cible, profil), attendus)

    for e in erreurs:
        print(e)
    print("%d cas vérifiés, %d erreur(s)" % (len(CAS), len(erreurs)))
    return 1 if erreurs else 0


if __name__ == "__main__":
    sys.exit(main())
