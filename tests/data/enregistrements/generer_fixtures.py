#!/usr/bin/env python3
"""Writes the golden records and the compaction dossier of the record tests.

The bytes are laid out here by hand, field by field at their offsets, without
the program's own code, so that the tests compare the program with an
independent reading of the layouts. Run it from this folder; the .bin files
it writes are committed beside it.
"""
import datetime
import os
import struct


def texte(r, pos, largeur, s):
    o = s.encode("cp1252")[:largeur]
    r[pos:pos + largeur] = o + b" " * (largeur - len(o))


def i16(r, pos, v):
    r[pos:pos + 2] = struct.pack("<h", v)


def i32(r, pos, v):
    r[pos:pos + 4] = struct.pack("<i", v)


def f64(r, pos, v):
    r[pos:pos + 8] = struct.pack("<d", v)


def ole(annee, mois, jour, h, m):
    jours = (datetime.date(annee, mois, jour) - datetime.date(1899, 12, 30)).days
    return jours + (h * 60 + m) / 1440.0


def association():
    r = bytearray(397)
    texte(r, 0, 40, "Association Noël €")
    texte(r, 40, 40, "12 rue des Lilas")
    texte(r, 80, 40, "")
    texte(r, 120, 5, "75011")
    texte(r, 125, 35, "PARIS")
    texte(r, 160, 20, "12345678900012")
    texte(r, 180, 5, "9491Z")
    i16(r, 185, 2)
    f64(r, 187, 151.67)
    f64(r, 195, 4005.0)
    f64(r, 203, 12.31)
    f64(r, 211, 220.0)
    bareme = [1, 0.3, 1.5, 0.5, 2, 0.7, 2.5, 0.9, 3, 1.1, 3.5, 1.3, 4, 1.5, 5, 1.8]
    for i, v in enumerate(bareme):
        f64(r, 219 + 8 * i, v)
    i16(r, 347, 82)
    texte(r, 349, 40, "marie/poste-paie")
    f64(r, 389, ole(2026, 3, 15, 14, 30))
    return r


def personne():
    r = bytearray(343)
    texte(r, 0, 8, "DUPONT01")
    texte(r, 8, 1, "F")
    texte(r, 9, 4, "Mme")
    texte(r, 13, 25, "MARTIN")
    texte(r, 38, 25, "DUPONT")
    texte(r, 63, 25, "Hélène")
    texte(r, 88, 10, "03/07/1985")
    texte(r, 98, 30, "Besançon")
    texte(r, 128, 40, "4 place de l'Église")
    texte(r, 168, 40, "Bâtiment B")
    texte(r, 208, 5, "25000")
    texte(r, 213, 35, "BESANÇON")
    i16(r, 248, -1)
    texte(r, 250, 15, "Française")
    texte(r, 265, 25, "2850725056012 34")
    texte(r, 290, 30, "Secrétaire")
    texte(r, 320, 1, "P")
    texte(r, 321, 10, "01/09/2020")
    texte(r, 331, 10, "")
    i16(r, 341, 1)
    return r


def caisse():
    r = bytearray(222)
    texte(r, 0, 8, "URSSAF")
    texte(r, 8, 35, "URSSAF Île-de-France")
    texte(r, 43, 40, "TSA 80028")
    texte(r, 83, 40, "")
    texte(r, 123, 5, "93518")
    texte(r, 128, 35, "MONTREUIL CEDEX")
    texte(r, 163, 30, "757 1234567890")
    f64(r, 193, 4005.0)
    texte(r, 201, 9, "A  B  C  ")
    for i, v in enumerate([0, 1, 4]):
        i16(r, 210 + 2 * i, v)
    for i, v in enumerate([1, 4, 8]):
        i16(r, 216 + 2 * i, v)
    return r


def cotisation(code="CSGDED", libelle="CSG déductible de l'impôt sur le revenu",
               montant=-83.95, drapeaux="oOSNFONO"):
    r = bytearray(250)
    texte(r, 0, 8, code)
    texte(r, 8, 40, libelle)
    i16(r, 48, 1)
    i16(r, 50, 12)
    i16(r, 52, 2)
    i16(r, 54, 3)
    f64(r, 56, 1234.56)
    f64(r, 64, 0.068)
    f64(r, 72, 0.0425)
    f64(r, 80, 4005.0)
    f64(r, 88, 150.0)
    f64(r, 96, 99999.99)
    f64(r, 104, montant)
    f64(r, 112, -52.47)
    i16(r, 120, -1)
    f64(r, 122, 1.5)
    # Reserve1 and Reserve2 stay zero.
    for i, c in enumerate(drapeaux):
        r[222 + i] = ord(c) if c != "\0" else 0
    texte(r, 230, 20, "")
    return r


def modele():
    r = bytearray(365)
    i16(r, 0, 0)
    texte(r, 2, 8, "NONCADRE")
    texte(r, 10, 35, "Salarié non cadre")
    lignes = ["SALBASE", "CSGDED", "CRDS", "URSSAF1"]
    for i in range(40):
        texte(r, 45 + 8 * i, 8, lignes[i] if i < len(lignes) else "")
    return r


def bulletin(salarie=1, periode="202603", premiere=1, derniere=3, totaux=None, code="DUPONT01"):
    r = bytearray(1000)
    i16(r, 0, salarie)
    texte(r, 2, 8, code)
    texte(r, 10, 4, "Mme")
    texte(r, 14, 25, "MARTIN")
    texte(r, 39, 25, "DUPONT")
    texte(r, 64, 25, "Hélène")
    texte(r, 89, 40, "4 place de l'Église")
    texte(r, 129, 40, "Bâtiment B")
    texte(r, 169, 5, "25000")
    texte(r, 174, 35, "BESANÇON")
    texte(r, 209, 25, "2850725056012 34")
    texte(r, 234, 30, "Secrétaire")
    texte(r, 264, 10, "01/09/2020")
    texte(r, 274, 30, "Bulletin de mars")
    texte(r, 304, 6, periode)
    for i, v in enumerate(totaux or [2100.5, -480.25, -910.75, 35.0, 1655.3, 4880.9]):
        f64(r, 310 + 8 * i, v)
    i32(r, 358, premiere)
    i32(r, 362, derniere)
    i16(r, 366, 1)
    texte(r, 368, 10, "31/03/2026")
    i16(r, 378, 2)
    texte(r, 380, 240, "Prime exceptionnelle\r\nversée en mars")
    texte(r, 620, 240, "Merci de conserver ce bulletin sans limitation de durée.")
    # Every value differs from the others, so that two fields taken for each
    # other cannot go unnoticed.
    values = [151.67, 12.31, 7.5, 3.0, 2.5, 1.5, 2063.75, 1.0, 21.0, -0.0325, 0.1, 95.5]
    for i, v in enumerate(values):
        f64(r, 860 + 8 * i, v)
    texte(r, 956, 1, "N")
    f64(r, 957, 12.0)
    f64(r, 965, 147.72)
    texte(r, 973, 27, "")
    return r


def ecrire(nom, contenu):
    os.makedirs(os.path.dirname(nom) or ".", exist_ok=True)
    with open(nom, "wb") as f:
        f.write(bytes(contenu))


ecrire("EnrAssociation.bin", association())
ecrire("EnrPersonne.bin", personne())
ecrire("EnrCaisse.bin", caisse())
ecrire("EnrCotisation.bin", cotisation())
# A payslip line whose flags differ wherever those of the line type above are
# equal (and the other way round), so that each flag is told from the others.
ecrire("EnrCotisation-ligne.bin", cotisation(code="SALBASE", libelle="Salaire de base", montant=1801.8,
                                             drapeaux="NNTO oNO"))
ecrire("EnrModele.bin", modele())
ecrire("EnrBulletin.bin", bulletin())

# Compaction dossier "TST": ten line records L01..L10; L01-L03 are a run left
# behind when payslip 1 was saved again, L10 belonged to a deleted payslip,
# L08 was written before any of its flags was set. Payslip 2 has no line.
NUL = "\0" * 8
lignes = []
for k in range(1, 11):
    drapeaux = NUL if k == 8 else "NOTNFNNO" if k % 2 else "oNSO ONN"
    lignes.append(cotisation(code="L%02d" % k, libelle="Ligne %d" % k, montant=-k, drapeaux=drapeaux))
bulletins = [
    bulletin(1, "202511", 4, 6, [1000, -200, -400, 0, 800, 0]),
    bulletin(2, "202511", 7, 6, [1500, -300, -600, 0, 1200, 0], code="BERNARD"),
    bulletin(1, "202512", 8, 9, [1100, -220, -440, 0, 880, 0]),
    bulletin(2, "202512", 7, 7, [1600, -320, -640, 0, 1280, 0], code="BERNARD"),
]
ecrire("compaction/avant/LigneCotisations 2004-0-1.TST", b"".join(lignes))
ecrire("compaction/avant/Bulletins 2003-0-3.TST", b"".join(bulletins))
ecrire("compaction/avant/TEMP_COT.TST", b"X" * 750)

propres = [bytearray(l) for l in lignes]
for o in (222, 223, 224, 225, 226, 229):
    if propres[7][o] == 0:
        propres[7][o] = 0x20
ordre = [4, 5, 6, 8, 9, 7]
ecrire("compaction/apres/LigneCotisations 2004-0-1.TST", b"".join(propres[k - 1] for k in ordre))
for b, (premiere, derniere) in zip(bulletins, [(1, 3), (4, 3), (4, 5), (6, 6)]):
    i32(b, 358, premiere)
    i32(b, 362, derniere)
ecrire("compaction/apres/Bulletins 2003-0-3.TST", b"".join(bulletins))
