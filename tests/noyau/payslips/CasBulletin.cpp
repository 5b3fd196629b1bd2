/*
 * Reads text case files, each describing a payroll file, a payslip, a computation and the results
 * expected, then runs the computation and lists the differences. LireCasBulletins cuts a file at
 * each line starting with "[cas". The lines before the first such line are prepended to every
 * block, and each case is parsed by its own Lecteur. Lecteur dispatches each line by its current
 * section and records errors as "file:line: text". Terminer then completes the header and puts the
 * total rows first. VerifierCas runs the named operation through CalculBulletin and compares
 * cells, row order, totals, message and pass count; after a full computation it computes again to
 * check that nothing changes. VerifierDossierCas runs every *.cas file of a directory.
 */
#include "CasBulletin.h"

#include "noyau/payslips/CalculBulletin.h"
#include "noyau/payslips/CalculEnvers.h"
#include "noyau/payslips/ConversionsBulletin.h"
#include "noyau/payslips/TotauxBulletin.h"
#include "noyau/platform/Nombres.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <cmath>

namespace {

// The source line number travels with the text so that errors and expected lines can cite it.
struct LigneTexte {
    int numero = 0;
    QString texte;
};

// Words of a line; a double-quoted word may hold blanks ("2=\"Prime de fin\"").
QStringList Mots(const QString& ligne)
{
    QStringList mots;
    QString mot;
    bool guillemets = false, dansMot = false;
    for (QChar c : ligne) {
        if (c == QLatin1Char('"')) {
            guillemets = !guillemets;
            dansMot = true;
        } else if (c.isSpace() && !guillemets) {
            if (dansMot)
                mots << mot;
            mot.clear();
            dansMot = false;
        } else {
            mot += c;
            dansMot = true;
        }
    }
    // Flushes the last word, which no blank follows.
    if (dansMot)
        mots << mot;
    return mots;
}

// A line whose first non-blank character is '#' is dropped whole. Elsewhere '#' starts a comment
// only when a blank precedes it, so `a#b` is kept as it is.
QString SansCommentaire(const QString& ligne)
{
    if (ligne.trimmed().startsWith(QLatin1Char('#')))
        return QString();
    static const QRegularExpression commentaire(QStringLiteral("\\s#.*$"));
    QString t = ligne;
    t.remove(commentaire);
    return t.trimmed();
}

// Cells of these columns must read as numbers. ValeurNumerique and Decimales cover the same set.
bool ColonneNumerique(int colonne)
{
    return (colonne >= 3 && colonne <= 7) || (colonne >= 9 && colonne <= 15) || colonne == 20;
}

// One Lecteur reads one case. It keeps the current section, the indexes of the type and stored
// payslip being filled, and the header values that Terminer resolves once every line has been
// read.
class Lecteur {
public:
    Lecteur(CasBulletin& cas, QStringList& erreurs) : cas_(cas), erreurs_(erreurs) {}

    void Lire(const QVector<LigneTexte>& lignes)
    {
        for (const LigneTexte& l : lignes) {
            // Set before anything else so that every Erreur raised for this line cites it.
            ligne_ = l.numero;
            const QString t = SansCommentaire(l.texte);
            if (t.isEmpty())
                continue;
            if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
                OuvrirSection(t.mid(1, t.size() - 2).trimmed());
                continue;
            }
            const QStringList mots = Mots(t);
            if (section_ == QLatin1String("dossier"))
                LireDossier(mots);
            else if (section_ == QLatin1String("type"))
                LireType(mots);
            else if (section_ == QLatin1String("bulletin"))
                LireBulletin(mots);
            else if (section_ == QLatin1String("entete"))
                LireEntete(mots);
            else if (section_ == QLatin1String("lignes"))
                LireLigne(mots);
            else if (section_ == QLatin1String("calcul"))
                LireCalcul(mots);
            else if (section_ == QLatin1String("attendu"))
                LireAttendu(mots);
            else
                Erreur(QStringLiteral("ligne hors section"));
        }
        Terminer();
    }

private:
    void Erreur(const QString& quoi)
    {
        erreurs_ << QStringLiteral("%1:%2: %3").arg(cas_.Fichier).arg(ligne_).arg(quoi);
    }

    // Records an error and returns 0, so reading goes on and every error of a file is reported.
    double Nombre(const QString& texte)
    {
        double v = 0;
        if (!LireNombre(texte, &v))
            Erreur(QStringLiteral("« %1 » n'est pas un nombre").arg(texte));
        return v;
    }

    // The word "vide" gives an empty value, which is kept distinct from 0.
    std::optional<double> NombreOuVide(const QString& texte)
    {
        if (texte == QLatin1String("vide"))
            return std::nullopt;
        return Nombre(texte);
    }

    // The first word of the header is the section and the rest is its argument: "[type CSGDED]"
    // gives section "type" and argument "CSGDED".
    void OuvrirSection(const QString& titre)
    {
        const int espace = titre.indexOf(QLatin1Char(' '));
        section_ = espace < 0 ? titre : titre.left(espace);
        const QString argument = espace < 0 ? QString() : titre.mid(espace + 1).trimmed();
        if (section_ == QLatin1String("cas")) {
            cas_.Nom = argument;
            cas_.LigneSource = ligne_;
        } else if (section_ == QLatin1String("type")) {
            // A [type] section starts from these defaults. Reopening an existing code replaces
            // that type entirely while keeping its place; IndexCotisation is used as 1-based, with
            // a value above 0 meaning the code was found.
            EnrCotisation type;
            type.Code = argument;
            type.Libelle = argument;
            type.PartPatronaleBaseCSG = type.Regularisation = type.AbattementTP = QStringLiteral("N");
            type.InclusBaseCSG = type.CotisSalarialeSS = type.SupprimeeDesListes = QStringLiteral("N");
            type.OptionImpression = QStringLiteral("T");
            type.LigneForcee = QStringLiteral(" ");
            const int numero = cas_.Dossier.IndexCotisation(argument);
            if (numero > 0) {
                type_ = numero - 1;
                cas_.Dossier.Cotisations[type_] = type;
            } else {
                cas_.Dossier.Cotisations.append(type);
                type_ = cas_.Dossier.Cotisations.size() - 1;
            }
        } else if (section_ == QLatin1String("bulletin")) {
            const int numero = argument.toInt();
            // A missing or non-numeric argument reads as 0 through toInt. The section is then
            // cleared, so its lines are reported as outside any section.
            if (numero < 1) {
                Erreur(QStringLiteral("numéro de bulletin attendu"));
                section_.clear();
                return;
            }
            // Any records missing before the numbered one are created with period "000000". On an
            // empty file, [bulletin 3] creates three records.
            while (cas_.Dossier.Bulletins.size() < numero) {
                EnrBulletin vide;
                vide.Periode = QStringLiteral("000000");
                cas_.Dossier.Bulletins.append(vide);
            }
            bulletin_ = numero - 1;
            EnrBulletin& b = cas_.Dossier.Bulletins[bulletin_];
            // The line range restarts empty at the current end of the stored lines, and each
            // "ligne" entry extends DerniereLigne.
            b.PremiereLigne = cas_.Dossier.NbLignesCotisations() + 1;
            b.DerniereLigne = cas_.Dossier.NbLignesCotisations();
            b.CoefficientTempsPartiel = 1;
        } else if (section_ != QLatin1String("dossier") && section_ != QLatin1String("entete")
                   && section_ != QLatin1String("lignes") && section_ != QLatin1String("calcul")
                   && section_ != QLatin1String("attendu")) {
            Erreur(QStringLiteral("section inconnue [%1]").arg(titre));
            section_.clear();
        }
    }

    // `mots` still holds the key, so n values mean n + 1 words.
    bool Compte(const QStringList& mots, int n)
    {
        if (mots.size() == n + 1)
            return true;
        Erreur(QStringLiteral("« %1 » attend %2 valeur(s)").arg(mots.first()).arg(n));
        return false;
    }

    void LireDossier(const QStringList& m)
    {
        EnrAssociation& a = cas_.Dossier.Employeur;
        const QString cle = m.first();
        // The scale takes 16 values, so it is checked before the single-value rule that every
        // other key follows.
        if (cle == QLatin1String("bareme")) {
            if (!Compte(m, 16))
                return;
            for (int i = 0; i < 16; ++i)
                a.BaremeFormateurs[i] = Nombre(m.at(i + 1));
            return;
        }
        if (!Compte(m, 1))
            return;
        if (cle == QLatin1String("horaire"))
            a.HoraireMensuel = Nombre(m.at(1));
        else if (cle == QLatin1String("smic"))
            a.SMICHoraire = Nombre(m.at(1));
        else if (cle == QLatin1String("plafond-jour"))
            a.PlafondSSJour = Nombre(m.at(1));
        else if (cle == QLatin1String("plafond"))
            a.PlafondSS = Nombre(m.at(1));
        else
            Erreur(QStringLiteral("clé de dossier inconnue « %1 »").arg(cle));
    }

    void LireType(const QStringList& m)
    {
        EnrCotisation& t = cas_.Dossier.Cotisations[type_];
        const QString cle = m.first();
        if (cle == QLatin1String("libelle")) {
            // The remaining words are joined by single blanks, so repeated blanks collapse unless
            // they are quoted.
            t.Libelle = m.mid(1).join(QLatin1Char(' '));
            return;
        }
        if (cle == QLatin1String("taux") || cle == QLatin1String("montants")) {
            if (!Compte(m, 2))
                return;
            if (cle == QLatin1String("taux")) {
                // Rates are written in percent: "taux 6.9 8.55" stores 0.069 and 0.0855.
                t.TauxSalarial = Nombre(m.at(1)) / 100;
                t.TauxPatronal = Nombre(m.at(2)) / 100;
            } else {
                t.MontantSalarial = Nombre(m.at(1));
                t.MontantPatronal = Nombre(m.at(2));
            }
            return;
        }
        if (!Compte(m, 1))
            return;
        const QString v = m.at(1);
        if (cle == QLatin1String("caisse"))
            t.Caisse = static_cast<qint16>(Nombre(v));
        else if (cle == QLatin1String("calcul"))
            t.TypeCalcul = static_cast<qint16>(Nombre(v));
        else if (cle == QLatin1String("base"))
            t.BaseCotisation = static_cast<qint16>(Nombre(v));
        else if (cle == QLatin1String("tranche"))
            t.Tranche = static_cast<qint16>(Nombre(v));
        else if (cle == QLatin1String("montant-base"))
            t.MontantBase = Nombre(v);
        else if (cle == QLatin1String("plancher"))
            t.Plancher = Nombre(v);
        else if (cle == QLatin1String("plafond"))
            t.Plafond = Nombre(v);
        else if (cle == QLatin1String("maxi"))
            t.MontantMaxi = Nombre(v);
        else if (cle == QLatin1String("mini"))
            t.MontantMini = Nombre(v);
        else if (cle == QLatin1String("fiscal"))
            t.FiscalDeductible = v == QLatin1String("O");
        else if (cle == QLatin1String("part-patronale-csg"))
            t.PartPatronaleBaseCSG = v;
        else if (cle == QLatin1String("option"))
            t.OptionImpression = v;
        else if (cle == QLatin1String("drapeaux") && v.size() == 4) {
            t.Regularisation = v.mid(0, 1);
            t.AbattementTP = v.mid(1, 1);
            t.InclusBaseCSG = v.mid(2, 1);
            t.CotisSalarialeSS = v.mid(3, 1);
        } else
            Erreur(QStringLiteral("clé de type inconnue « %1 »").arg(cle));
    }

    // "col=valeur" words after the first, written into a row.
    void Colonnes(LigneBulletin& l, const QStringList& m)
    {
        for (int i = 1; i < m.size(); ++i) {
            const int egal = m.at(i).indexOf(QLatin1Char('='));
            const int colonne = egal > 0 ? m.at(i).left(egal).toInt() : 0;
            if (colonne < 1 || colonne > 20) {
                Erreur(QStringLiteral("« %1 » : colonne=valeur attendu").arg(m.at(i)));
                continue;
            }
            const QString valeur = m.at(i).mid(egal + 1);
            double nombre = 0;
            if (ColonneNumerique(colonne) && !LireNombre(valeur, &nombre))
                Erreur(QStringLiteral("« %1 » n'est pas un nombre").arg(valeur));
            EcrireCellule(l, colonne, valeur);
        }
    }

    // A "ligne" entry builds a stored row. It starts from its type when the code is known, is
    // locked, takes its typed columns, and extends the current payslip's range.
    void LireBulletin(const QStringList& m)
    {
        EnrBulletin& b = cas_.Dossier.Bulletins[bulletin_];
        const QString cle = m.first();
        if (cle == QLatin1String("ligne")) {
            if (m.size() < 2) {
                Erreur(QStringLiteral("code de ligne attendu"));
                return;
            }
            LigneBulletin l;
            const int numero = cas_.Dossier.IndexCotisation(m.at(1));
            if (numero > 0)
                l = LigneDepuisEnregistrement(cas_.Dossier.Cotisations.at(numero - 1));
            l.Code = m.at(1);
            l.Statut = StatutLigne::Verrouillee;
            // The slice drops the key, so Colonnes skips the code word instead of the key.
            Colonnes(l, m.mid(1));
            cas_.Dossier.LignesCotisations.append(EnregistrementDepuisLigne(l));
            b.DerniereLigne = cas_.Dossier.NbLignesCotisations();
            return;
        }
        if (cle == QLatin1String("totaux")) {
            if (!Compte(m, 6))
                return;
            for (int i = 0; i < 6; ++i)
                b.Totaux[i] = Nombre(m.at(i + 1));
            return;
        }
        if (cle == QLatin1String("allegement") || cle == QLatin1String("lignes-numeros")) {
            if (!Compte(m, 2))
                return;
            if (cle == QLatin1String("allegement")) {
                b.HeuresAllegement = Nombre(m.at(1));
                b.MontantAllegement = Nombre(m.at(2));
            } else {
                // Sets the range explicitly, replacing the one built by "ligne" entries.
                b.PremiereLigne = static_cast<qint32>(Nombre(m.at(1)));
                b.DerniereLigne = static_cast<qint32>(Nombre(m.at(2)));
            }
            return;
        }
        if (!Compte(m, 1))
            return;
        const QString v = m.at(1);
        if (cle == QLatin1String("salarie"))
            b.NumeroSalarie = static_cast<qint16>(Nombre(v));
        else if (cle == QLatin1String("periode"))
            b.Periode = v;
        else if (cle == QLatin1String("assiette-csg"))
            b.AssietteCSG = Nombre(v);
        else if (cle == QLatin1String("heures"))
            b.HeuresTravaillees = Nombre(v);
        else if (cle == QLatin1String("smic"))
            b.SMICHoraire = Nombre(v);
        else if (cle == QLatin1String("coefficient"))
            b.CoefficientTempsPartiel = Nombre(v);
        else if (cle == QLatin1String("abattement-fp"))
            b.TxAbattementFraisProfessionnels = Nombre(v) / 100;
        else
            Erreur(QStringLiteral("clé de bulletin inconnue « %1 »").arg(cle));
    }

    void LireEntete(const QStringList& m)
    {
        if (!Compte(m, 1))
            return;
        EnteteBulletin& e = cas_.Bulletin.Entete;
        const QString cle = m.first();
        const QString v = m.at(1);
        // The number, hours and hourly rate are held until Terminer. Hours and rate keep a "given"
        // flag, so "heures vide" leaves the hours empty instead of taking the employer's value.
        if (cle == QLatin1String("numero"))
            numero_ = static_cast<int>(Nombre(v));
        else if (cle == QLatin1String("salarie"))
            e.NumeroSalarie = static_cast<int>(Nombre(v));
        else if (cle == QLatin1String("periode") && v.size() == 6) {
            e.Annee = v.left(4).toInt();
            e.Mois = v.mid(4).toInt();
        } else if (cle == QLatin1String("heures")) {
            heures_ = NombreOuVide(v);
            heuresDonnees_ = true;
        } else if (cle == QLatin1String("smic")) {
            smic_ = NombreOuVide(v);
            smicDonne_ = true;
        } else if (cle == QLatin1String("jours"))
            e.JoursTravailles = NombreOuVide(v);
        else if (cle == QLatin1String("abattement-csg"))
            e.TxAbattementCSG = NombreOuVide(v);
        else if (cle == QLatin1String("abattement-fp"))
            e.TxAbattementFraisProfessionnels = NombreOuVide(v);
        else if (cle == QLatin1String("base-forfaitaire"))
            e.BaseForfaitaire = NombreOuVide(v);
        else
            Erreur(QStringLiteral("clé d'en-tête inconnue « %1 »").arg(cle));
    }

    void LireLigne(const QStringList& m)
    {
        const QString code = m.first();
        const StatutLigne statut = StatutDepuisTexte(code);
        // A total row typed in a case replaces the five that Terminer would add.
        if (code.startsWith(QLatin1String("LF-")) && EstLigneTotal(statut)) {
            cas_.Bulletin.Lignes.append(LigneTotal(statut));
            totauxDonnes_ = true;
            return;
        }
        // A row of a known code holds what its line type gave it when it was
        // added, as in the window; the typed cells come on top.
        LigneBulletin l;
        // "-" stands for a row with no code. An unknown code starts from a default row, and the
        // loop in Colonnes skips the code word.
        const QString saisi = code == QLatin1String("-") ? QString() : code;
        const int numero = cas_.Dossier.IndexCotisation(saisi);
        if (numero > 0) {
            l = LigneDepuisEnregistrement(cas_.Dossier.Cotisations.at(numero - 1));
            l.Statut = StatutLigne::Normale;
            l.FondCode = CouleurCodeLigne;
        }
        l.Code = saisi;
        Colonnes(l, m);
        // Rows wait in `lignes_` so that Terminer can place them after the total rows.
        lignes_.append(l);
    }

    void LireCalcul(const QStringList& m)
    {
        // The last calcul line wins. When "ligne" or "envers" has the wrong count, Compte has
        // already reported it, and the name list below includes both so no second error is added.
        cas_.Calcul = m.first();
        if (cas_.Calcul == QLatin1String("ligne") && Compte(m, 1))
            cas_.LigneCalculee = static_cast<int>(Nombre(m.at(1)));
        else if (cas_.Calcul == QLatin1String("envers") && Compte(m, 1))
            cas_.NetVise = NombreOuVide(m.at(1));
        else if (cas_.Calcul != QLatin1String("bulletin") && cas_.Calcul != QLatin1String("recalculer")
                 && cas_.Calcul != QLatin1String("totaux") && cas_.Calcul != QLatin1String("ranger")
                 && cas_.Calcul != QLatin1String("ligne") && cas_.Calcul != QLatin1String("envers"))
            Erreur(QStringLiteral("calcul inconnu « %1 »").arg(cas_.Calcul));
    }

    void LireAttendu(const QStringList& m)
    {
        const QString cle = m.first();
        static const QStringList kValeurs = {QStringLiteral("assiette-csg"), QStringLiteral("part-patronale-csg"),
                                             QStringLiteral("cotis-ss"), QStringLiteral("heures-allegement"),
                                             QStringLiteral("montant-allegement"), QStringLiteral("net")};
        // Besides the fixed keys, any first word is a line code, and "ligne n" picks a row by its
        // 1-based position. Cells are kept as text for Ecart.
        if (cle == QLatin1String("ordre")) {
            cas_.Ordre = m.mid(1);
        } else if (cle == QLatin1String("totaux")) {
            if (Compte(m, 6))
                for (int i = 0; i < 6; ++i)
                    cas_.Valeurs.insert(QStringLiteral("T%1").arg(i), Nombre(m.at(i + 1)));
        } else if (kValeurs.contains(cle)) {
            if (Compte(m, 1))
                cas_.Valeurs.insert(cle, Nombre(m.at(1)));
        } else if (cle == QLatin1String("message")) {
            if (Compte(m, 1))
                cas_.Message = static_cast<int>(Nombre(m.at(1)));
        } else if (cle == QLatin1String("passes")) {
            if (Compte(m, 1))
                cas_.Passes = static_cast<int>(Nombre(m.at(1)));
        } else {
            LigneAttendue a;
            a.LigneSource = ligne_;
            QStringList cellules = m.mid(1);
            if (cle == QLatin1String("ligne")) {
                a.Numero = m.size() > 1 ? m.at(1).toInt() : 0;
                if (a.Numero < 1) {
                    Erreur(QStringLiteral("numéro de ligne attendu"));
                    return;
                }
                cellules = m.mid(2);
            } else {
                a.Code = cle;
            }
            for (const QString& c : cellules) {
                const int egal = c.indexOf(QLatin1Char('='));
                const int colonne = egal > 0 ? c.left(egal).toInt() : 0;
                if (colonne < 1 || colonne > 20)
                    Erreur(QStringLiteral("« %1 » : colonne=valeur attendu").arg(c));
                else
                    a.Cellules.append({colonne, c.mid(egal + 1)});
            }
            cas_.Lignes.append(a);
        }
    }

    void Terminer()
    {
        EnteteBulletin& e = cas_.Bulletin.Entete;
        const EnrAssociation& a = cas_.Dossier.Employeur;
        // With no "numero" given, the payslip follows the stored ones: 22 stored records give
        // number 23.
        e.NumeroBulletin = numero_ > 0 ? numero_ : cas_.Dossier.NbBulletins() + 1;
        // Given hours, even "vide", take precedence; otherwise the employer's monthly hours apply.
        // The hourly rate is handled the same way.
        e.HeuresTravailleesNormales = heuresDonnees_ ? heures_ : std::optional<double>(a.HoraireMensuel);
        e.SMICHoraire = smicDonne_ ? smic_ : std::optional<double>(a.SMICHoraire);
        // A payslip starts with its five total rows; typed lines come after.
        if (!totauxDonnes_)
            AjouterLignesTotaux(cas_.Bulletin);
        cas_.Bulletin.Lignes += lignes_;
    }

    CasBulletin& cas_;
    QStringList& erreurs_;
    QString section_;
    int ligne_ = 0;
    int type_ = 0;
    int bulletin_ = 0;
    int numero_ = 0;
    std::optional<double> heures_, smic_;
    bool heuresDonnees_ = false, smicDonne_ = false, totauxDonnes_ = false;
    QVector<LigneBulletin> lignes_;
};

// Decimals a column is compared on: what the grid shows for the figures,
// everything for the parameters kept in full.
int Decimales(int colonne)
{
    // Columns 9 to 12 are compared as whole numbers. Unlisted columns compare to 9 decimals and
    // print to 6.
    switch (colonne) {
    case 3: case 5: case 7: return 2;
    case 4: case 6: return 3;
    case 9: case 10: case 11: case 12: return 0;
    default: return 9;
    }
}

double ValeurNumerique(const LigneBulletin& l, int colonne)
{
    switch (colonne) {
    case 3: return l.MontantBase;
    case 4: return l.TauxSalarial;
    case 5: return l.MontantSalarial;
    case 6: return l.TauxPatronal;
    case 7: return l.MontantPatronal;
    // Integer fields are widened to double so that every numeric column can be rounded the same
    // way.
    case 9: return l.Caisse;
    case 10: return l.TypeCalcul;
    case 11: return l.BaseCotisation;
    case 12: return l.Tranche;
    case 13: return l.Plancher;
    case 14: return l.Plafond;
    case 15: return l.MontantMaxi;
    case 20: return l.MontantMini;
    default: return 0;
    }
}

QString NomLigne(const LigneBulletin& l)
{
    // Total rows are named by their status text, so expected lines and the order list can refer to
    // them.
    return l.EstTotal() ? TexteStatut(l.Statut) : l.Code;
}

// "" when the cell holds what is expected, else what it holds.
QString Ecart(const LigneBulletin& l, int colonne, const QString& attendu)
{
    // Column 16 is compared as a flag: "O" or "Vrai" count as true and any other text as false.
    if (colonne == 16) {
        const bool oui = attendu == QLatin1String("O") || attendu == QLatin1String("Vrai");
        return oui == l.FiscalDeductible ? QString() : TexteCellule(l, colonne);
    }
    if (!ColonneNumerique(colonne))
        return TexteCellule(l, colonne) == attendu ? QString() : QStringLiteral("« %1 »").arg(TexteCellule(l, colonne));
    double v = 0;
    if (!LireNombre(attendu, &v))
        return QStringLiteral("(attendu illisible)");
    const int d = Decimales(colonne);
    const double obtenu = ValeurNumerique(l, colonne);
    // The value obtained and the value expected are rounded to the column's decimals before
    // comparing, and a mismatch is printed with those decimals.
    if (ArrondirDecimal(obtenu, d) == ArrondirDecimal(v, d))
        return QString();
    return QString::number(obtenu, 'f', d == 9 ? 6 : d);
}

const LigneBulletin* Trouver(const BulletinEnCours& b, const LigneAttendue& a, int* numero)
{
    for (int i = 0; i < b.Lignes.size(); ++i) {
        const LigneBulletin& l = b.Lignes.at(i);
        // With a number the row is found by 1-based position; otherwise it is the first row whose
        // name matches. The position found goes back through `numero` for the report.
        const bool trouve = a.Numero > 0 ? i + 1 == a.Numero : NomLigne(l) == a.Code;
        if (trouve) {
            *numero = i + 1;
            return &l;
        }
    }
    return nullptr;
}

// The six totals in the order a case file lists them.
double SommesBulletin::* const kSommes[] = {&SommesBulletin::RemunerationSoumise,
                                            &SommesBulletin::CotisationsSalariales,
                                            &SommesBulletin::CotisationsPatronales,
                                            &SommesBulletin::NonSoumis,
                                            &SommesBulletin::Imposable,
                                            &SommesBulletin::RemunerationHorsType58};

double ValeurMembre(const BulletinEnCours& b, const QString& nom)
{
    const TotauxBulletin& t = b.Totaux;
    if (nom.startsWith(QLatin1Char('T')))
        return t.Sommes.*kSommes[nom.mid(1).toInt()];
    if (nom == QLatin1String("assiette-csg")) return t.AssietteCSG;
    if (nom == QLatin1String("part-patronale-csg")) return t.PartPatronaleCSG;
    if (nom == QLatin1String("cotis-ss")) return t.CotisSalarialesSS;
    if (nom == QLatin1String("heures-allegement")) return t.HeuresAllegement;
    if (nom == QLatin1String("montant-allegement")) return t.MontantAllegement;
    // Any other name, "net" among them, reads the payslip's Remuneration.
    return b.Remuneration;
}

// Everything a second computation could change, as text.
QStringList Etat(const BulletinEnCours& b)
{
    QStringList etat;
    for (const LigneBulletin& l : b.Lignes)
        etat << TexteLigne(l);
    for (double SommesBulletin::*somme : kSommes)
        etat << QString::number(b.Totaux.Sommes.*somme, 'g', 17);
    etat << QString::number(b.Totaux.AssietteCSG, 'g', 17) << QString::number(b.Remuneration, 'g', 17);
    return etat;
}

} // namespace

QVector<CasBulletin> LireCasBulletins(const QString& chemin, QStringList& erreurs)
{
    QVector<CasBulletin> cas;
    QFile fichier(chemin);
    // An unreadable file gives one error and no case.
    if (!fichier.open(QIODevice::ReadOnly | QIODevice::Text)) {
        erreurs << QStringLiteral("%1: illisible").arg(chemin);
        return cas;
    }
    QVector<LigneTexte> commun;
    QVector<QVector<LigneTexte>> blocs;
    QTextStream flux(&fichier);
    for (int numero = 1; !flux.atEnd(); ++numero) {
        const QString texte = flux.readLine();
        // The "[cas" line opens a new block and belongs to it, so OuvrirSection still sees it.
        if (texte.trimmed().startsWith(QLatin1String("[cas")))
            blocs.append(QVector<LigneTexte>());
        (blocs.isEmpty() ? commun : blocs.last()).append({numero, texte});
    }
    // A file without "[cas" gives a single case read from all its lines.
    if (blocs.isEmpty())
        blocs.append(QVector<LigneTexte>());
    const QString nomFichier = QFileInfo(chemin).fileName();
    for (const QVector<LigneTexte>& bloc : blocs) {
        CasBulletin c;
        c.Fichier = nomFichier;
        c.Nom = nomFichier;
        // The common lines come first in every case, so shared definitions are read again each
        // time. A fresh Lecteur keeps one case's state out of the next, while all cases share
        // `erreurs`.
        Lecteur(c, erreurs).Lire(commun + bloc);
        cas.append(c);
    }
    return cas;
}

QStringList VerifierCas(CasBulletin& cas)
{
    QStringList ecarts;
    // A Calcul that matches none of these names runs nothing, and only the comparisons follow.
    CalculBulletin calcul(cas.Bulletin, cas.Dossier);
    int message = 0;
    if (cas.Calcul == QLatin1String("bulletin"))
        calcul.CalculerBulletin();
    else if (cas.Calcul == QLatin1String("recalculer"))
        calcul.RecalculerToutesLignes();
    else if (cas.Calcul == QLatin1String("ligne"))
        calcul.ActualiserLigne(cas.LigneCalculee - 1);
    else if (cas.Calcul == QLatin1String("totaux"))
        calcul.CalculerTotaux();
    else if (cas.Calcul == QLatin1String("ranger"))
        calcul.RangerLignes();
    else if (cas.Calcul == QLatin1String("envers"))
        message = CalculerEnvers(calcul, cas.NetVise).Message;

    const BulletinEnCours& b = cas.Bulletin;
    for (const LigneAttendue& a : cas.Lignes) {
        int numero = 0;
        const LigneBulletin* l = Trouver(b, a, &numero);
        const QString designation = a.Numero > 0 ? QStringLiteral("ligne %1").arg(a.Numero) : a.Code;
        if (!l) {
            ecarts << QStringLiteral("%1 (l. %2) : introuvable").arg(designation).arg(a.LigneSource);
            continue;
        }
        for (const CelluleAttendue& c : a.Cellules) {
            const QString obtenu = Ecart(*l, c.Colonne, c.Valeur);
            if (!obtenu.isEmpty())
                ecarts << QStringLiteral("ligne %1 (%2), colonne %3 : attendu %4, obtenu %5")
                              .arg(numero).arg(NomLigne(*l)).arg(c.Colonne).arg(c.Valeur, obtenu);
        }
    }
    // The order is checked only when given, and it covers every row, total rows included.
    if (cas.Ordre) {
        QStringList ordre;
        for (const LigneBulletin& l : b.Lignes)
            ordre << NomLigne(l);
        if (ordre != *cas.Ordre)
            ecarts << QStringLiteral("ordre : attendu %1, obtenu %2").arg(cas.Ordre->join(QLatin1Char(' ')), ordre.join(QLatin1Char(' ')));
    }
    for (auto it = cas.Valeurs.cbegin(); it != cas.Valeurs.cend(); ++it) {
        const double obtenu = ValeurMembre(b, it.key());
        // Named values are compared at two decimals whatever their kind.
        if (ArrondirDecimal(obtenu, 2) != ArrondirDecimal(it.value(), 2))
            ecarts << QStringLiteral("%1 : attendu %2, obtenu %3")
                          .arg(it.key(), QString::number(it.value(), 'f', 2), QString::number(obtenu, 'f', 2));
    }
    if (message != cas.Message.value_or(0))
        ecarts << QStringLiteral("message : attendu %1, obtenu %2").arg(cas.Message.value_or(0)).arg(message);
    // The pass count is checked only when the case gives one.
    if (cas.Passes && *cas.Passes != calcul.PassesFaites())
        ecarts << QStringLiteral("passes : attendu %1, obtenu %2").arg(*cas.Passes).arg(calcul.PassesFaites());

    if (cas.Calcul == QLatin1String("bulletin")) {
        // Computing an unchanged payslip again must change nothing.
        const QStringList avant = Etat(b);
        calcul.CalculerBulletin();
        const QStringList apres = Etat(b);
        // Only the shorter list's length is compared, and only the first differing entry is
        // reported.
        for (int i = 0; i < avant.size() && i < apres.size(); ++i)
            if (avant.at(i) != apres.at(i)) {
                ecarts << QStringLiteral("second calcul : « %1 » devient « %2 »").arg(avant.at(i), apres.at(i));
                break;
            }
    }
    return ecarts;
}

// Returns the number of failures. `nombreCas`, when given, receives the number of cases run. Files
// are taken in name order.
int VerifierDossierCas(const QString& dossier, QStringList& rapport, int* nombreCas)
{
    int echecs = 0, total = 0;
    const QDir d(dossier);
    const QStringList fichiers = d.entryList({QStringLiteral("*.cas")}, QDir::Files, QDir::Name);
    for (const QString& f : fichiers) {
        QStringList erreurs;
        QVector<CasBulletin> cas = LireCasBulletins(d.filePath(f), erreurs);
        // Any reading error skips every case of that file and counts as one failure.
        if (!erreurs.isEmpty()) {
            ++echecs;
            rapport << erreurs;
            continue;
        }
        for (CasBulletin& c : cas) {
            ++total;
            const QStringList ecarts = VerifierCas(c);
            if (ecarts.isEmpty()) {
                rapport << QStringLiteral("ok     %1 : %2").arg(c.Fichier, c.Nom);
            } else {
                ++echecs;
                rapport << QStringLiteral("ÉCHEC  %1:%2 : %3").arg(c.Fichier).arg(c.LigneSource).arg(c.Nom);
                for (const QString& e : ecarts)
                    rapport << QStringLiteral("         ") + e;
            }
        }
    }
    if (nombreCas)
        *nombreCas = total;
    return echecs;
}
