#pragma once
// Addresses the shell is asked to open.
#include <QString>

// "mailto:" and the address, with `sujet` as the message's subject,
// percent-encoded so that blanks and accents reach the mail program whole.
QString AdresseCourriel(const QString& adresse, const QString& sujet);
