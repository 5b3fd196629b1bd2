#pragma once
// Whole-file replacement that never loses the old file: the new content is
// written to a temporary file beside the target, flushed to disk, renamed
// over the target, and the folder is flushed. Until the rename the target is
// untouched; after it the new content is complete.
#include <QByteArray>
#include <QFile>
#include <QString>

class EcritureRemplacement {
public:
    explicit EcritureRemplacement(QString cible);
    ~EcritureRemplacement();  // abandons what was not validated
    EcritureRemplacement(const EcritureRemplacement&) = delete;
    EcritureRemplacement& operator=(const EcritureRemplacement&) = delete;

    // `prive`: only the owner may read the new file (it may hold a password).
    bool Ouvrir(bool prive = false);
    bool Ecrire(const QByteArray& octets);
    bool Ecrire(const char* octets, qint64 longueur);
    // Flushes the temporary file and renames it over the target.
    bool Valider();
    // Flushes the temporary file and leaves it in place, under its own name:
    // for replacements of several files that must all be complete first.
    bool Terminer();
    void Abandonner();

    const QString& Cible() const { return cible_; }
    const QString& CheminTemporaire() const { return temporaire_; }
    const QString& Erreur() const { return erreur_; }

private:
    QString cible_;
    QString temporaire_;
    QFile fichier_;
    QString erreur_;
    bool termine_ = false;
};

// One-call forms.
bool RemplacerFichier(const QString& cible, const QByteArray& contenu, QString* erreur = nullptr,
                      bool prive = false);
// Copies `source` over `cible` through a temporary file; `cible` is never
// left truncated.
bool CopierFichierDurable(const QString& source, const QString& cible, QString* erreur = nullptr);
// Renames a finished temporary file over its target and flushes the folder.
bool RenommerDurable(const QString& temporaire, const QString& cible, QString* erreur = nullptr);
bool SynchroniserFichier(QFile& fichier);
// Removes what interrupted replacements of `cible` left beside it (its
// temporary files); false when one cannot be removed.
bool SupprimerRestesEcriture(const QString& cible, QString* erreur = nullptr);
bool SynchroniserDossier(const QString& dossier);

// Fault injection for tests: after `k` more writes (each write call and
// each rename counts as one) every write fails, as if the machine had
// stopped there. Record files and the replacement helpers all consult it.
namespace InjectionPannes {
void ArreterApres(int k);
void Desactiver();
// Counts one write; false when the write must not happen.
bool AutoriserEcriture();
bool Declenchee();
}
