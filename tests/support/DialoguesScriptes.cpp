/*
 * Each overridden dialog call packs what the program shows into a DialogueAffiche and hands it to
 * Suivant. Suivant records the box, takes the oldest announcement and returns it, and the caller
 * picks the answer for its kind out of that announcement. Boxes that were not announced, or are of
 * the wrong kind, are reported through QTest::qFail, and the call still returns a value, so the
 * code under test keeps running. ScriptDialogues puts the script in place as the installed seam
 * when it is constructed. Its destructor restores the previous seam and then checks that every
 * announcement was used.
 */
#include "DialoguesScriptes.h"

#include <QTest>

// Gives each kind a readable name for failure messages; "?" is only reached by a value outside the
// enumeration, since every enumerator has a case.
const char* NomGenre(GenreDialogue genre)
{
    switch (genre) {
    case GenreDialogue::Message: return "message";
    case GenreDialogue::Question: return "question";
    case GenreDialogue::QuestionAvecAnnuler: return "question with cancel";
    case GenreDialogue::Enregistrer: return "save dialog";
    case GenreDialogue::Ouvrir: return "open dialog";
    case GenreDialogue::Dossier: return "folder picker";
    }
    return "?";
}

// Each announcement returns *this so a test can chain them in the order the boxes are expected, as
// in AttendreMessage().AttendreQuestion(true).
DialoguesScriptes& DialoguesScriptes::AttendreMessage()
{
    attendus_.append({GenreDialogue::Message});
    return *this;
}

DialoguesScriptes& DialoguesScriptes::AttendreQuestion(bool oui)
{
    Attendu a{GenreDialogue::Question};
    a.oui = oui;
    attendus_.append(a);
    return *this;
}

DialoguesScriptes& DialoguesScriptes::AttendreQuestionAvecAnnuler(Reponse reponse)
{
    Attendu a{GenreDialogue::QuestionAvecAnnuler};
    a.reponse = reponse;
    attendus_.append(a);
    return *this;
}

// Shared by the save, open and folder announcements; the path is returned as the dialog's result,
// and an empty one reads as a cancelled choice.
DialoguesScriptes& DialoguesScriptes::AttendreChemin(GenreDialogue genre, const QString& chemin)
{
    Attendu a{genre};
    a.chemin = chemin;
    attendus_.append(a);
    return *this;
}

DialoguesScriptes& DialoguesScriptes::AttendreEnregistrer(const QString& chemin)
{
    return AttendreChemin(GenreDialogue::Enregistrer, chemin);
}

DialoguesScriptes& DialoguesScriptes::AttendreOuvrir(const QString& chemin)
{
    return AttendreChemin(GenreDialogue::Ouvrir, chemin);
}

DialoguesScriptes& DialoguesScriptes::AttendreDossier(const QString& chemin)
{
    return AttendreChemin(GenreDialogue::Dossier, chemin);
}

DialoguesScriptes::Attendu DialoguesScriptes::Suivant(const DialogueAffiche& affiche)
{
    // The box is recorded before any check, so Affiches also holds unexpected and mismatched boxes
    // for inspection after a failure.
    Affiches.append(affiche);
    const QString decrit = QStringLiteral("%1 \"%2\": %3").arg(QString::fromLatin1(NomGenre(affiche.genre)),
                                                               affiche.titre, affiche.texte);
    // With nothing left to answer, the test fails, and a default Attendu of the shown kind is
    // returned, so the caller gets false, Reponse::Non or an empty path.
    if (attendus_.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected ") + decrit), __FILE__, __LINE__);
        return {affiche.genre};
    }
    // The announcement is consumed even when its kind differs, and its stored fields are returned
    // as the answer.
    const Attendu a = attendus_.takeFirst();
    if (a.genre != affiche.genre)
        QTest::qFail(qPrintable(QStringLiteral("expected a %1, shown a ").arg(QString::fromLatin1(NomGenre(a.genre)))
                                + decrit),
                     __FILE__, __LINE__);
    return a;
}

void DialoguesScriptes::Message(const QString& titre, const QString& texte, IconeMessage icone)
{
    Suivant({GenreDialogue::Message, titre, texte, icone});
}

bool DialoguesScriptes::Question(const QString& titre, const QString& texte, IconeMessage icone, bool ouiParDefaut)
{
    DialogueAffiche d{GenreDialogue::Question, titre, texte, icone};
    d.ouiParDefaut = ouiParDefaut;
    return Suivant(d).oui;
}

Reponse DialoguesScriptes::QuestionAvecAnnuler(const QString& titre, const QString& texte, IconeMessage icone,
                                               Reponse parDefaut)
{
    DialogueAffiche d{GenreDialogue::QuestionAvecAnnuler, titre, texte, icone};
    d.parDefaut = parDefaut;
    return Suivant(d).reponse;
}

QString DialoguesScriptes::FichierEnregistrer(const DemandeFichier& demande)
{
    // File dialogs put the suggested name in texte so failure messages show it, and the whole
    // request is kept in demande for checks.
    DialogueAffiche d{GenreDialogue::Enregistrer, demande.titre, demande.nom};
    d.demande = demande;
    return Suivant(d).chemin;
}

QString DialoguesScriptes::FichierOuvrir(const DemandeFichier& demande)
{
    DialogueAffiche d{GenreDialogue::Ouvrir, demande.titre, demande.nom};
    d.demande = demande;
    return Suivant(d).chemin;
}

QString DialoguesScriptes::ChoisirDossier(const QString& titre, const QString& dossierInitial)
{
    // For the folder picker, the initial folder takes the texte slot.
    return Suivant({GenreDialogue::Dossier, titre, dossierInitial}).chemin;
}

ScriptDialogues::ScriptDialogues() : script_(std::make_shared<DialoguesScriptes>())
{
    // InstallerDialogues hands back the seam it replaces, which the destructor installs again.
    ancien_ = InstallerDialogues(script_);
}

ScriptDialogues::~ScriptDialogues()
{
    // The previous seam is restored first, so the leftover check runs with the program's usual
    // dialogs back in place.
    InstallerDialogues(ancien_);
    if (script_->Restants() > 0)
        QTest::qFail(qPrintable(QStringLiteral("%1 announced dialog(s) never shown").arg(script_->Restants())),
                     __FILE__, __LINE__);
}
