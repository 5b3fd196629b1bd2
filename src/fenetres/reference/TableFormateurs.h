#pragma once
// The trainers' flat-rate table: eight brackets of daily pay, each with its
// upper limit and its flat-rate base as multiples of the daily
// social-security ceiling, stored with the employer.
#include "noyau/reference/BaremeFormateurs.h"

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

class TableFormateurs : public QDialog {
    Q_OBJECT

public:
    static constexpr int kTranches = kValeursBaremeFormateurs / 2;

    explicit TableFormateurs(QWidget* parent = nullptr);

    std::array<QLineEdit*, kTranches> LimiteSup{};
    std::array<QLineEdit*, kTranches> Assiette{};
    QLabel *Lbl_TitreTable, *Lbl_Reference, *Label3, *Picture1;
    QPushButton *Valider, *Abandonner;

public slots:
    void Valider_Click();
    void Abandonner_Click();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void Form_Load();
    QLineEdit* Champ(int element) const;
};
