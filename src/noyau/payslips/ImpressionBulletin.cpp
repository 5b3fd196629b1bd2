#include "noyau/payslips/ImpressionBulletin.h"

#include "noyau/common/Catalogue.h"
#include "noyau/common/CodesCalcul.h"
#include "noyau/common/Cumuls.h"
#include "noyau/common/EnrBulletin.h"
#include "noyau/common/EnrCaisse.h"
#include "noyau/common/EnrCotisation.h"
#include "noyau/common/Etat.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/common/Saisie.h"
#include "noyau/payslips/DossierCalculFichiers.h"
#include "noyau/payslips/ParcoursBulletins.h"
#include "noyau/platform/Nombres.h"

#include <QVector>
#include <cmath>

using ChampsEnr::SansBlancsFinals;
namespace E = ElementsTotaux;

namespace {

using ChampsEnr::TexteAffiche;

constexpr CouleurDocument kBleuClair(173, 216, 230);
constexpr CouleurDocument kBleuCiel(135, 206, 235);
constexpr CouleurDocument kCyanClair(220, 255, 255);
constexpr CouleurDocument kJauneClair(250, 249, 212);

const QString kFormatMontant = QStringLiteral("###,##0.00");
const QString kCrLf = QStringLiteral("\r\n");

// A stored text as it is, the NULs of a field never written shown as blanks.
QString Stocke(QString texte)
{
    texte.replace(QChar(0), QLatin1Char(' '));
    return texte;
}

QString SansBlancsInitiaux(const QString& texte)
{
    int debut = 0;
    while (debut < texte.size() && texte.at(debut) == QLatin1Char(' '))
        ++debut;
    return texte.mid(debut);
}

// An amount or rate of a cell: nothing when it is exactly 0.
QString Cellule(double valeur, const QString& motif = kFormatMontant)
{
    return valeur == 0 ? QString() : FormaterNombre(valeur, motif);
}

QVariant V(const CouleurDocument& couleur)
{
    return QVariant::fromValue(couleur);
}
QVariant V(AlignementTexte alignement)
{
    return QVariant::fromValue(alignement);
}

void Police(Document& d, double taille, bool gras)
{
    d.Police.Taille = taille;
    d.Police.Gras = gras;
}

// ---- Top of the page ----

void ImprimerCaisse(Document& d, const EnrBulletin& b)
{
    EnrCaisse caisse;
    if (b.CaisseSS <= 0 || b.CaisseSS > LeDossier().NbCaisses || !LireEnr(kFichierCaisses, b.CaisseSS, &caisse))
        return;
    d.TextBox(QStringLiteral("Caisse de SS : ") + TexteAffiche(caisse.Nom), "1cm", "4cm", "9cm", "0.5cm");
    d.TextBox(QStringLiteral("N° d'affiliation : ") + TexteAffiche(caisse.NumeroAffiliation), "1cm", "4.5cm", "9cm",
              "0.5cm");
}

QString LigneVersement(const EnrBulletin& b)
{
    QString mode;
    switch (b.ModeVersement) {
    case 0: mode = QStringLiteral("par virement"); break;
    case 1: mode = QStringLiteral("par chèque"); break;
    case 2: mode = QStringLiteral("en espèces"); break;
    default: break;
    }
    return QStringLiteral("Versement le ") + Stocke(b.DateVersement) + QLatin1Char(' ') + mode;
}

void ImprimerTitre(Document& d, const EnrBulletin& b)
{
    d.Remplissage = StyleRemplissage::Plein;
    d.CouleurRemplissage = kBleuClair;
    d.DrawRectangle("10cm", "1cm", "20cm", "2.7cm");
    d.TextAlign = AlignementTexte::CentreBas;
    Police(d, 14, true);
    d.TextBox(TexteAffiche(b.LibelleFeuille), "10cm", "1cm", "10cm", "0.7cm");
    Police(d, 10, false);
    d.TextBox(QStringLiteral("Pour le mois de : ") + NomMois(b.Periode.mid(4, 2).toInt()) + QLatin1Char(' ')
                  + b.Periode.left(4),
              "10cm", "1.7cm", "10cm", "0.5cm");
    d.TextBox(LigneVersement(b), "10cm", "2.2cm", "10cm", "0.5cm");
}

QString NomSalarie(const EnrBulletin& b)
{
    QString nom;
    if (!TexteAffiche(b.Civilite).isEmpty())
        nom = TexteAffiche(b.Civilite) + QLatin1Char(' ');
    nom += TexteAffiche(b.Prenom) + QLatin1Char(' ') + TexteAffiche(b.Nom_de_naissance);
    if (!TexteAffiche(b.Nom_d_epouse).isEmpty())
        nom += QStringLiteral(" ép. ") + TexteAffiche(b.Nom_d_epouse);
    return nom;
}

void ImprimerSalarie(Document& d, const EnrBulletin& b)
{
    d.Remplissage = StyleRemplissage::Transparent;
    d.DrawRectangle("1cm", "5cm", "9cm", "7.2cm");
    d.TextAlign = AlignementTexte::GaucheBas;
    Police(d, 9, false);
    d.LineSpacing = 120;
    // Within the frame drawn around it.
    d.TextBox(QStringList{QStringLiteral("Code salarié : ") + Stocke(b.CodeSalarie),
                          QStringLiteral("N° SS : ") + TexteAffiche(b.Numero_de_SS),
                          QStringLiteral("Emploi : ") + TexteAffiche(b.Nature_emploi),
                          QStringLiteral("Date d'entrée : ") + Stocke(b.Date_entree)}
                  .join(kCrLf),
              "1.1cm", "5.1cm", "7.8cm", "2cm");
    d.LineSpacing = 100;

    Police(d, 12, true);
    d.TextBox(NomSalarie(b), "10cm", "5cm", "10cm", "0.6cm");
    Police(d, 12, false);
    d.LineSpacing = 120;
    // The address's box starts where the name's ends, not a millimetre
    // above it: an address shrunk to its whole height would otherwise touch
    // the name's last line. Set at the bottom, an address that fits is
    // drawn where it always was.
    d.TextBox(TexteAffiche(b.Adresse1) + kCrLf + TexteAffiche(b.Adresse2) + kCrLf
                  + SansBlancsInitiaux(Stocke(b.CodePostal) + QLatin1Char(' ')) + Stocke(b.Adresse3),
              "10cm", "5.6cm", "10cm", "1.9cm");
    d.LineSpacing = 100;
}

QString LigneAbattement(double taux)
{
    if (taux <= 0)
        return QString();
    const double pourcent = taux * 100;
    const bool entier = std::fabs(pourcent - std::round(pourcent)) < 1e-9;
    return LireMessage(TextesImpressionBulletin::AbattementFrais,
                       FormaterNombre(taux, entier ? QStringLiteral("#0%") : QStringLiteral("#0.000%")), QString());
}

void ImprimerTexteHaut(Document& d, const EnrBulletin& b)
{
    Police(d, 9, false);
    d.TextAlign = AlignementTexte::GaucheHaut;
    d.TextBox(TexteAffiche(b.TextHautBulletin), "1cm", "7.4cm", "8cm", "1.5cm");
    d.TextAlign = AlignementTexte::DroiteBas;
    d.TextBox(LigneAbattement(b.TxAbattementFraisProfessionnels), "10cm", "8cm", "10cm", "0.5cm");
}

// ---- The lines table ----

bool Imprimable(const EnrCotisation& l)
{
    return l.OptionImpression != QLatin1String("S") || l.MontantSalarial != 0 || l.MontantPatronal != 0;
}

// Rows and their height by the number of lines printed, so that the table
// always ends at the same place.
void DimensionnerLignes(Document& d, int imprimees)
{
    int lignes = 41;
    QString hauteur = QStringLiteral(".4cm");
    if (imprimees <= 25) {
        lignes = 33;
        hauteur = QStringLiteral(".5cm");
    } else if (imprimees <= 28) {
        lignes = 36;
        hauteur = QStringLiteral(".45cm");
    }
    d.TableCell(ReglageCellule::NombreLignes, 0, 0, lignes);
    d.TableCell(ReglageCellule::HauteurLigne, 1, 1, lignes, 1, hauteur);
}

void LigneSection(Document& d, int ligne, const QString& libelle, double salarial, double patronal)
{
    d.TableCell(ReglageCellule::Texte, ligne, 2, libelle);
    d.TableCell(ReglageCellule::Texte, ligne, 5, Cellule(salarial));
    d.TableCell(ReglageCellule::Texte, ligne, 7, Cellule(patronal));
    d.TableCell(ReglageCellule::PoliceGras, ligne, 1, ligne, 7, true);
    d.TableCell(ReglageCellule::CouleurFond, ligne, 1, ligne, 7, V(kCyanClair));
}

void LigneCotisation(Document& d, int ligne, const EnrCotisation& l)
{
    d.TableCell(ReglageCellule::Texte, ligne, 1, TexteAffiche(l.Code));
    d.TableCell(ReglageCellule::PoliceTaille, ligne, 1, 7);
    d.TableCell(ReglageCellule::Texte, ligne, 2, TexteAffiche(l.Libelle));
    d.TableCell(ReglageCellule::Texte, ligne, 3, Cellule(l.MontantBase));
    d.TableCell(ReglageCellule::Texte, ligne, 4, Cellule(l.TauxSalarial * 100, QStringLiteral("###,##0.000")));
    d.TableCell(ReglageCellule::Texte, ligne, 5, Cellule(l.MontantSalarial));
    d.TableCell(ReglageCellule::Texte, ligne, 6, Cellule(l.TauxPatronal * 100, QStringLiteral("###,##0.000")));
    d.TableCell(ReglageCellule::Texte, ligne, 7, Cellule(l.MontantPatronal));
}

QString MotDevisePaie()
{
    return SansBlancsFinals(LesParametres().SymbolesMonnaie.mid(6, 3));
}

void ImprimerTableauLignes(Document& d, const EnrBulletin& b, const QVector<EnrCotisation>& lignes)
{
    int imprimees = 0;
    for (const EnrCotisation& l : lignes)
        imprimees += Imprimable(l);

    d.MargeGauche = "1cm";
    d.CurrentY = "9cm";
    d.TextAlign = AlignementTexte::GaucheMilieu;
    d.StartTable();
    d.AddTableFromArray(QStringLiteral("^1.7cm|^6.5cm|^1.8cm|^1.4cm|^1.8cm|^1.4cm|^1.8cm"),
                        QStringLiteral("Code|Libellé|Base|Tx sal|Mt sal|Tx pat|Mt pat"), {});
    DimensionnerLignes(d, imprimees);
    d.TableCell(ReglageCellule::PoliceGras, 0, 1, -1, -1, false);
    d.TableCell(ReglageCellule::Alignement, 0, 1, -1, 2, V(AlignementTexte::GaucheBas));
    d.TableCell(ReglageCellule::Alignement, 0, 3, -1, 7, V(AlignementTexte::DroiteBas));
    d.TableCell(ReglageCellule::CouleurTexte, 0, 1, -1, -1, V(kNoir));
    d.TableCell(ReglageCellule::CouleurFond, 0, 1, -1, -1, V(kBlanc));
    d.TableCell(ReglageCellule::PoliceTaille, 0, 1, -1, -1, 9);
    d.TableCell(ReglageCellule::PoliceGras, 0, 1, 0, -1, true);
    d.TableCell(ReglageCellule::Alignement, 0, 1, 0, -1, V(AlignementTexte::CentreBas));
    d.TableCell(ReglageCellule::CouleurFond, 0, 1, 0, -1, V(kBleuCiel));
    d.TableCell(ReglageCellule::HauteurLigne, 0, 1, 0, 1, QStringLiteral("0.5cm"));

    const QString soumise = QStringLiteral("Rémunération soumise à cotisations");
    const QString cotisations = QStringLiteral("Total des cotisations");
    bool soumiseEcrite = false;
    bool cotisationsEcrites = false;
    int ligne = 0;
    for (const EnrCotisation& l : lignes) {
        const QString type = QStringLiteral("%1").arg(l.TypeCalcul, 2, 10, QLatin1Char('0'));
        const bool nonSoumis = type == QLatin1String("51") || type == QLatin1String("56") || type == QLatin1String("57");
        if (((type >= QLatin1String("00") && type <= QLatin1String("49")) || nonSoumis) && !soumiseEcrite) {
            LigneSection(d, ++ligne, soumise, b.Totaux[E::RemunerationSoumise], 0);
            soumiseEcrite = true;
        }
        if (nonSoumis && !cotisationsEcrites) {
            LigneSection(d, ++ligne, cotisations, b.Totaux[E::CotisationsSalariales], b.Totaux[E::CotisationsPatronales]);
            cotisationsEcrites = true;
        }
        if (Imprimable(l))
            LigneCotisation(d, ++ligne, l);
    }
    if (!soumiseEcrite)
        LigneSection(d, ++ligne, soumise, b.Totaux[E::RemunerationSoumise], 0);
    if (!cotisationsEcrites)
        LigneSection(d, ++ligne, cotisations, b.Totaux[E::CotisationsSalariales], b.Totaux[E::CotisationsPatronales]);
    if (b.Totaux[E::NonSoumis] != 0)
        LigneSection(d, ++ligne, QStringLiteral("Total éléments non soumis à cotisations"), b.Totaux[E::NonSoumis], 0);

    const int net = d.TableRows();
    d.TableCell(ReglageCellule::Texte, net, 2, QStringLiteral("NET À PAYER EN ") + MotDevisePaie());
    d.TableCell(ReglageCellule::Etendue, net, 3, 3);
    d.TableCell(ReglageCellule::Texte, net, 3,
                Cellule(b.Totaux[E::RemunerationSoumise] + b.Totaux[E::CotisationsSalariales] + b.Totaux[E::NonSoumis]));
    d.TableCell(ReglageCellule::PoliceGras, net, 1, net, 7, true);
    d.TableCell(ReglageCellule::PoliceTaille, net, 1, net, 7, 12);
    d.TableCell(ReglageCellule::CouleurFond, net, 1, net, 7, V(kJauneClair));
    d.TableCell(ReglageCellule::HauteurLigne, net, 1, net, 1, QStringLiteral("1cm"));
    d.EndTable();
}

// ---- The right-hand table ----

class ColonneDroite {
public:
    explicit ColonneDroite(Document& d) : d_(d) {}

    enum class Genre { Valeur, Libelle, Rubrique };
    void Ligne(const QString& texte, double hauteur, Genre genre = Genre::Valeur)
    {
        ++ligne_;
        d_.TableCell(ReglageCellule::Texte, ligne_, 1, texte);
        d_.TableCell(ReglageCellule::HauteurLigne, ligne_, 1, ligne_, 1, QStringLiteral("%1cm").arg(hauteur));
        if (genre == Genre::Libelle)
            d_.TableCell(ReglageCellule::CouleurFond, ligne_, 1, V(kCyanClair));
        if (genre == Genre::Rubrique) {
            d_.TableCell(ReglageCellule::PoliceGras, ligne_, 1, true);
            d_.TableCell(ReglageCellule::CouleurFond, ligne_, 1, V(kBleuCiel));
        }
        hauteur_ += hauteur;
    }
    // The rows left empty count half a centimetre each; then rows are added
    // until the column is as tall as the lines table.
    void Completer()
    {
        constexpr int kLignes = 25;
        for (int l = ligne_ + 1; l <= kLignes; ++l)
            d_.TableCell(ReglageCellule::HauteurLigne, l, 1, l, 1, QStringLiteral(".5cm"));
        hauteur_ += 0.5 * (kLignes - ligne_);
        ligne_ = kLignes;
        while (hauteur_ < 17.5 - 1e-9) {
            d_.TableCell(ReglageCellule::NombreLignes, 0, 0, ++ligne_);
            d_.TableCell(ReglageCellule::HauteurLigne, ligne_, 1, ligne_, 1, QStringLiteral(".5cm"));
            hauteur_ += 0.5;
        }
    }

private:
    Document& d_;
    int ligne_ = 0;
    double hauteur_ = 0.5;   // the title row
};

QString Jours(double valeur)
{
    const bool entier = valeur == std::floor(valeur);
    return FormaterNombre(valeur, entier ? QStringLiteral("#0") : QStringLiteral("#0.00")) + QStringLiteral(" j");
}

void ImprimerMois(ColonneDroite& c, const EnrBulletin& b)
{
    using G = ColonneDroite::Genre;
    c.Ligne(QStringLiteral("Net imposable"), 0.5, G::Libelle);
    c.Ligne(FormatMontantDevise(b.Totaux[E::Imposable]), 0.5);
    if (b.HeuresTravaillees > 0 || b.JoursTravailles > 0) {
        c.Ligne(QStringLiteral("Temps rémunéré"), 1, G::Libelle);
        if (b.HeuresTravaillees > 0)
            c.Ligne(FormaterNombre(b.HeuresTravaillees, QStringLiteral("##0.00")) + QStringLiteral(" h"), 0.5);
        if (b.JoursTravailles > 0)
            c.Ligne(Jours(b.JoursTravailles), 0.5);
    }
    c.Ligne(QString(), 0.5);
}

void ImprimerCumuls(ColonneDroite& c, const SommesAnnee& s)
{
    using G = ColonneDroite::Genre;
    const QString heures = QStringLiteral("###,##0.00");
    c.Ligne(QStringLiteral("Cumuls année"), 1, G::Rubrique);
    c.Ligne(QStringLiteral("Net imposable"), 0.5, G::Libelle);
    c.Ligne(FormatMontantDevise(s.CumulImposable), 0.5);
    c.Ligne(QStringLiteral("Brut sous cotis."), 1, G::Libelle);
    c.Ligne(FormatMontantDevise(s.CumulBrutSoumis), 0.5);
    if (s.CumulMontantAllegement > 0) {
        c.Ligne(QStringLiteral("Dont heures spéciales"), 1, G::Libelle);
        c.Ligne(FormatMontantDevise(s.CumulMontantAllegement), 0.5);
    }
    if (s.CumulHeures > 0) {
        c.Ligne(QStringLiteral("Heures rémunérées"), 1, G::Libelle);
        c.Ligne(FormaterNombre(s.CumulHeures, heures) + QStringLiteral(" h"), 0.5);
        if (s.CumulMontantAllegement > 0) {
            c.Ligne(QStringLiteral("Dont heures spéciales"), 1, G::Libelle);
            c.Ligne(FormaterNombre(s.CumulHeuresAllegement, heures) + QStringLiteral(" h"), 0.5);
        }
    }
    c.Ligne(QString(), 0.5);
}

void ImprimerConges(ColonneDroite& c, const EnrBulletin& b)
{
    using G = ColonneDroite::Genre;
    if (b.CongesRestant == 0 && b.CongesPrisMois == 0 && b.CongesAcquisN == 0 && b.CongesAcquisMois == 0)
        return;
    const QString motif = QStringLiteral("0.0");
    c.Ligne(QStringLiteral("Congés"), 0.5, G::Rubrique);
    if (b.CongesPrisMois != 0) {
        c.Ligne(QStringLiteral("Pris ce mois"), 0.5, G::Libelle);
        c.Ligne(FormaterNombre(b.CongesPrisMois, motif) + QStringLiteral(" j"), 0.5);
    }
    c.Ligne(QStringLiteral("Restants sur année N-1"), 1, G::Libelle);
    c.Ligne(FormaterNombre(b.CongesRestant - b.CongesPrisMois, motif) + QStringLiteral(" j"), 0.5);
    c.Ligne(QStringLiteral("Acquis sur année N"), 1, G::Libelle);
    c.Ligne(FormaterNombre(b.CongesAcquisMois + b.CongesAcquisN, motif) + QStringLiteral(" j"), 0.5);
}

void ImprimerColonneDroite(Document& d, int numero, const EnrBulletin& b)
{
    const SommesAnnee cumuls = CumulsAnnee(numero, b.NumeroSalarie, b.Periode.left(4));
    d.MargeGauche = "17.7cm";
    d.CurrentY = "9cm";
    d.TextAlign = AlignementTexte::GaucheMilieu;
    d.StartTable();
    d.AddTableFromArray(QStringLiteral("^2.3cm"), QStringLiteral("Du mois"), {});
    d.TableCell(ReglageCellule::NombreLignes, 0, 0, 25);
    d.TableCell(ReglageCellule::PoliceGras, 0, 1, -1, -1, false);
    d.TableCell(ReglageCellule::Alignement, 0, 1, -1, -1, V(AlignementTexte::CentreBas));
    d.TableCell(ReglageCellule::CouleurTexte, 0, 1, -1, -1, V(kNoir));
    d.TableCell(ReglageCellule::CouleurFond, 0, 1, -1, -1, V(kBlanc));
    d.TableCell(ReglageCellule::PoliceTaille, 0, 1, -1, -1, 9);
    d.TableCell(ReglageCellule::PoliceGras, 0, 1, 0, -1, true);
    d.TableCell(ReglageCellule::CouleurFond, 0, 1, 0, -1, V(kBleuCiel));
    d.TableCell(ReglageCellule::HauteurLigne, 0, 1, 0, 1, QStringLiteral(".5cm"));

    ColonneDroite colonne(d);
    ImprimerMois(colonne, b);
    ImprimerCumuls(colonne, cumuls);
    ImprimerConges(colonne, b);
    colonne.Completer();
    d.EndTable();
}

// ---- Bottom of the page ----

void ImprimerPied(Document& d, const EnrBulletin& b)
{
    d.MargeGauche = "1cm";
    d.TextAlign = AlignementTexte::GaucheHaut;
    d.CouleurTrait = kNoir;
    // Clear of the bottom right-hand corner, where the preview numbers the
    // page.
    d.TextBox(TexteAffiche(b.TextBasBulletin), "1cm", "27cm", "18cm", "1.5cm");
    Police(d, 9, true);
    d.TextAlign = AlignementTexte::CentreBas;
    d.TextBox(QStringLiteral("Dans votre intérêt, conservez ce bulletin sans limitation de durée"), "1cm", "28.5cm",
              "19cm", "0.5cm");
    d.Police.Gras = false;
    d.LineSpacing = 100;
    d.Remplissage = StyleRemplissage::Transparent;
}

QVector<EnrCotisation> LignesDuBulletin(int numero, const EnrBulletin& b)
{
    QVector<EnrCotisation> lignes;
    LireLignesBulletin(DossierCalculFichiers(), numero, b, lignes);
    return lignes;
}

} // namespace

void PreparerPageBulletin(Document& d)
{
    d.Orientation = 0;
    d.PaperSize = 9;
    d.MargeGauche = "1cm";
    d.MargeHaut = "1cm";
    d.MargeDroite = "1cm";
    d.MargeBas = "1cm";
    d.Footer.clear();
    d.TableBorder = BordureTableau::Toutes;
    d.Police.Nom = LesParametres().PoliceImpression;
}

void ImprimerBulletinPaye(Document& d, int NumBulletin, ImpressionEnTete enTete)
{
    EnrBulletin b;
    if (NumBulletin < 1 || NumBulletin > LeDossier().NbBulletins || !LireEnr(kFichierBulletins, NumBulletin, &b))
        return;
    PreparerPageBulletin(d);
    d.Police.Italique = d.Police.Souligne = false;
    d.CouleurTexte = kNoir;
    d.LineSpacing = 100;
    if (enTete)
        enTete(d);
    Police(d, 9, false);
    d.TextAlign = AlignementTexte::GaucheHaut;
    ImprimerCaisse(d, b);
    ImprimerTitre(d, b);
    ImprimerSalarie(d, b);
    ImprimerTexteHaut(d, b);
    ImprimerTableauLignes(d, b, LignesDuBulletin(NumBulletin, b));
    ImprimerColonneDroite(d, NumBulletin, b);
    ImprimerPied(d, b);
}

SommesAnnee CumulsAnnee(int NumBulletin, int NumeroSalarie, const QString& Annee)
{
    SommesAnnee s;
    // The taxable cumul is the one validation stores in the payslip.
    CumulAuCentime imposable;
    ParcourirBulletins(NumBulletin, SensParcours::Descendant, [&](const ApercuBulletin& a) {
        if (a.NumeroSalarie != NumeroSalarie)
            return true;
        if (a.Periode.left(4) != Annee)
            return false;
        const EnrBulletin b = EnrBulletin::Decoder(a.Octets);
        s.CumulHeures += b.HeuresTravaillees;
        s.CumulHeuresAllegement += b.HeuresAllegement;
        s.CumulBrutSoumis += b.Totaux[E::RemunerationSoumise];
        imposable.Ajouter(b.Totaux[E::Imposable]);
        s.CumulMontantAllegement += b.MontantAllegement;
        return true;
    });
    s.CumulImposable = imposable.Montant();
    return s;
}

QString FormatMontantDevise(double Montant)
{
    return FormaterNombre(Montant, kFormatMontant) + QLatin1Char(' ') + MotDevisePaie();
}
