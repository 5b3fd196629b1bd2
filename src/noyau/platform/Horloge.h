#pragma once
// Today's date and time and who is working, replaceable in tests.
#include <QDateTime>
#include <QString>
#include <memory>

class Horloge {
public:
    virtual ~Horloge() = default;
    virtual QDateTime Maintenant() const;
    virtual QString Utilisateur() const;   // USER, else the password database
    virtual QString Ordinateur() const;    // the host name
};

const Horloge& LHorloge();
std::shared_ptr<Horloge> InstallerHorloge(std::shared_ptr<Horloge> horloge);

// A clock stopped at a given moment, with a given user and computer.
class HorlogeFixe : public Horloge {
public:
    HorlogeFixe(QDateTime moment, QString utilisateur = QStringLiteral("utilisateur"),
                QString ordinateur = QStringLiteral("poste"))
        : moment_(std::move(moment)), utilisateur_(std::move(utilisateur)), ordinateur_(std::move(ordinateur)) {}
    QDateTime Maintenant() const override { return moment_; }
    QString Utilisateur() const override { return utilisateur_; }
    QString Ordinateur() const override { return ordinateur_; }

private:
    QDateTime moment_;
    QString utilisateur_;
    QString ordinateur_;
};
