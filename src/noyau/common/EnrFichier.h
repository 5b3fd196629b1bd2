#pragma once
// A random-access file of fixed-length records numbered from 1, without a
// header: record n lies at (n - 1) x length. The count is the length of the
// file divided by the record length; the bytes of a torn last record are
// reported apart and are overwritten by the next append, never shifted.
// Every write is checked and counts as one write for the fault injection.
#include <QByteArray>
#include <QString>

class FichierEnregistrements {
public:
    FichierEnregistrements() = default;
    ~FichierEnregistrements();
    FichierEnregistrements(FichierEnregistrements&& autre) noexcept;
    FichierEnregistrements& operator=(FichierEnregistrements&& autre) noexcept;
    FichierEnregistrements(const FichierEnregistrements&) = delete;
    FichierEnregistrements& operator=(const FichierEnregistrements&) = delete;

    // Opens the file for reading and writing, creating it empty when missing.
    bool Ouvrir(const QString& chemin, int longueur);
    // Flushes what was written to disk, then closes; false, with the cause,
    // when what was written may not have reached the disk.
    bool Fermer();
    bool EstOuvert() const { return fd_ >= 0; }

    const QString& Chemin() const { return chemin_; }
    int Longueur() const { return longueur_; }
    qint64 Nombre() const { return nombre_; }
    qint64 OctetsEnTrop() const { return enTrop_; }

    // Reads records premier to premier + nombre - 1 into `tampon`; false when
    // they are not all complete in the file.
    bool Lire(qint64 premier, qint64 nombre, char* tampon);
    bool Lire(qint64 premier, qint64 nombre, QByteArray* octets);
    bool Lire(qint64 n, QByteArray* octets);
    // The whole file, torn tail included.
    bool LireTout(QByteArray* octets);
    // Writes records from `premier`, at most one past the last (an append).
    bool Ecrire(qint64 premier, qint64 nombre, const char* octets);
    bool Ecrire(qint64 n, const QByteArray& octets);
    // Makes what was written so far durable.
    bool Synchroniser();

    const QString& Erreur() const { return erreur_; }

private:
    bool Echec(const QString& erreur);
    bool EchecAbsent(qint64 premier);
    bool EchecAjout(qint64 premier, qint64 nombre, const QString& cause);

    int fd_ = -1;
    QString chemin_;
    int longueur_ = 0;
    qint64 nombre_ = 0;
    qint64 enTrop_ = 0;
    bool modifie_ = false;
    QString erreur_;
};
