#!/usr/bin/env python3
"""Brings a language module source (.ts) up to date with the program's resource texts.

Every user text is a TRessourceTexte {"Identifier", "French"} declared in the sources. This
script lists them and rewrites the .ts: one message per identifier in the context
"ressources", the identifier as <source>, the French text as <extracomment> for the
translator. Existing translations are kept; a new identifier gets an empty, unfinished
translation; a French text that changed marks its translation unfinished again; messages
whose identifier left the sources are dropped.

    tools/traductions/textes_ts.py translations/zebrelais_en.ts [--traductions fichier.tsv]

With --traductions, a tab-separated file "identifier<TAB>translation" (escapes \\r \\n \\t
\\\\ as in C) fills in or replaces translations, e.g. from a translator's spreadsheet.
Run from the repository's root; reads src/ and app/.
"""
import argparse
import pathlib
import re
import sys
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape

CONTEXTE = "ressources"
DOSSIERS = ("src", "app")
ECHAPPEMENTS = {"n": "\n", "r": "\r", "t": "\t", "\\": "\\", '"': '"', "'": "'", "?": "?"}


def litteral(corps):
    """The value of a C string literal's body (UTF-8 source text)."""
    return re.sub(r"\\(.)", lambda m: ECHAPPEMENTS[m.group(1)], corps)


# A declaration: TRessourceTexte <name>[...] = {...}; or TRessourceTexte <name>{...};
DECLARATION = re.compile(r"\bTRessourceTexte\s+\w+\s*(?:\[\s*\d*\s*\])?\s*=?\s*\{")
CHAINES = r'((?:"(?:[^"\\]|\\.)*"\s*)+)'
ELEMENT = re.compile(r'"(\w+)"\s*,\s*' + CHAINES)


def fin_declaration(texte, debut):
    """Index of the ";" ending the declaration, skipping string literals."""
    i = debut
    while i < len(texte):
        c = texte[i]
        if c == '"':
            i += 1
            while texte[i] != '"':
                i += 2 if texte[i] == "\\" else 1
        elif c == ";":
            return i
        i += 1
    return i


def textes_du_programme(racine):
    textes = {}
    for dossier in DOSSIERS:
        for chemin in sorted((racine / dossier).rglob("*")):
            if chemin.suffix not in (".h", ".cpp"):
                continue
            source = chemin.read_text(encoding="utf-8")
            for m in DECLARATION.finditer(source):
                bloc = source[m.start() : fin_declaration(source, m.end())]
                for e in ELEMENT.finditer(bloc):
                    francais = "".join(
                        litteral(c) for c in re.findall(r'"((?:[^"\\]|\\.)*)"', e.group(2))
                    )
                    if e.group(1) in textes and textes[e.group(1)] != francais:
                        sys.exit(f"{chemin}: {e.group(1)} declared twice with different texts")
                    textes[e.group(1)] = francais
    return textes


def lire_ts(chemin):
    """identifier -> (translation, finished, French text it was made from)."""
    if not chemin.exists():
        return {}
    existants = {}
    for message in ET.parse(chemin).getroot().iter("message"):
        traduction = message.find("translation")
        commentaire = message.find("extracomment")
        existants[message.findtext("source")] = (
            traduction.text or "",
            traduction.get("type") != "unfinished",
            commentaire.text if commentaire is not None else None,
        )
    return existants


def xml(texte):
    # Line breaks as character references, so that no XML reader turns CR LF into LF.
    return escape(texte, {'"': "&quot;", "'": "&apos;", "\r": "&#xd;", "\n": "&#xa;"})


def ecrire_ts(chemin, langue, textes, existants):
    lignes = [
        '<?xml version="1.0" encoding="utf-8"?>',
        "<!DOCTYPE TS>",
        f'<TS version="2.1" language="{langue}">',
        "<context>",
        f"    <name>{CONTEXTE}</name>",
    ]
    for ident in sorted(textes):
        francais = textes[ident]
        traduction, finie, origine = existants.get(ident, ("", False, francais))
        finie = finie and bool(traduction) and origine == francais
        etat = "" if finie else ' type="unfinished"'
        lignes += [
            "    <message>",
            f"        <source>{ident}</source>",
            f"        <extracomment>{xml(francais)}</extracomment>",
            f"        <translation{etat}>{xml(traduction)}</translation>",
            "    </message>",
        ]
    lignes += ["</context>", "</TS>", ""]
    chemin.write_text("\n".join(lignes), encoding="utf-8")


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("ts", type=pathlib.Path)
    p.add_argument("--traductions", type=pathlib.Path)
    p.add_argument("--langue", default=None, help="language tag (default: from the file name)")
    a = p.parse_args()
    textes = textes_du_programme(pathlib.Path.cwd())
    existants = lire_ts(a.ts)
    if a.traductions:
        for ligne in a.traductions.read_text(encoding="utf-8").splitlines():
            if ligne.strip():
                ident, traduction = ligne.split("\t", 1)
                if ident not in textes:
                    sys.exit(f"{a.traductions}: unknown identifier {ident}")
                existants[ident] = (litteral(traduction), True, textes[ident])
    langue = a.langue or a.ts.stem.rsplit("_", 1)[-1]
    ecrire_ts(a.ts, langue, textes, existants)
    manquants = [i for i in textes if not existants.get(i, ("",))[0]]
    print(f"{len(textes)} texts, {len(manquants)} without a translation")


if __name__ == "__main__":
    main()
