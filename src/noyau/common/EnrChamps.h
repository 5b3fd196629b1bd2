#pragma once
// Fields of the dossier's fixed records as they lie on disk: packed without
// alignment, little-endian, texts one Windows-1252 byte per character filled
// with blanks on the right, booleans -1 / 0, dates and times as OLE dates.
// Every record keeps the bytes it was read from, and writing one starts from
// them: reserved fields, NUL bytes of never-assigned texts and the exact
// value of a stored boolean come back unchanged.
#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <array>
#include <cstring>

namespace ChampsEnr {

// The text of `largeur` characters at `position`, full width (trailing blanks
// and NULs included), as the record holds it.
QString Texte(const char* octets, int position, int largeur);
// `valeur` cut to `largeur` characters, filled with blanks; a character that
// Windows-1252 cannot hold becomes "?".
void EcrireTexte(char* octets, int position, int largeur, const QString& valeur);

inline qint16 Entier16(const char* octets, int position)
{
    return qFromLittleEndian<qint16>(octets + position);
}
inline qint32 Entier32(const char* octets, int position)
{
    return qFromLittleEndian<qint32>(octets + position);
}
inline double Reel(const char* octets, int position)
{
    double v;
    std::memcpy(&v, octets + position, sizeof v);
    return v;   // the program only runs on little-endian machines
}
// Any non-zero value reads as true: older writers did not all store -1.
inline bool Booleen(const char* octets, int position)
{
    return Entier16(octets, position) != 0;
}

inline void EcrireEntier16(char* octets, int position, qint16 v)
{
    qToLittleEndian<qint16>(v, octets + position);
}
inline void EcrireEntier32(char* octets, int position, qint32 v)
{
    qToLittleEndian<qint32>(v, octets + position);
}
inline void EcrireReel(char* octets, int position, double v)
{
    std::memcpy(octets + position, &v, sizeof v);
}
// Writes -1 or 0, unless the stored value already means `v`.
inline void EcrireBooleen(char* octets, int position, bool v)
{
    if (Booleen(octets, position) != v)
        EcrireEntier16(octets, position, v ? -1 : 0);
}

template <std::size_t N>
std::array<double, N> Reels(const char* octets, int position)
{
    std::array<double, N> t{};
    for (std::size_t i = 0; i < N; ++i)
        t[i] = Reel(octets, position + 8 * static_cast<int>(i));
    return t;
}
template <std::size_t N>
void EcrireReels(char* octets, int position, const std::array<double, N>& t)
{
    for (std::size_t i = 0; i < N; ++i)
        EcrireReel(octets, position + 8 * static_cast<int>(i), t[i]);
}
template <std::size_t N>
std::array<qint16, N> Entiers16(const char* octets, int position)
{
    std::array<qint16, N> t{};
    for (std::size_t i = 0; i < N; ++i)
        t[i] = Entier16(octets, position + 2 * static_cast<int>(i));
    return t;
}
template <std::size_t N>
void EcrireEntiers16(char* octets, int position, const std::array<qint16, N>& t)
{
    for (std::size_t i = 0; i < N; ++i)
        EcrireEntier16(octets, position + 2 * static_cast<int>(i), t[i]);
}

// The bytes of `octets` as a record of `longueur` bytes: cut, or completed
// with NULs as a record that was never written.
QByteArray AJuste(const QByteArray& octets, int longueur);

// `code` as the 8 bytes it is compared with in the files: filled out with
// blanks and cut to 8.
QByteArray CodeSurHuit(const QString& code);
// The text without its trailing blanks.
QString SansBlancsFinals(const QString& texte);

} // namespace ChampsEnr

// What every record type shares: its length, the bytes it was read from
// (all NULs for a record never written, as on disk) and its decoding.
// A record type supplies Lire(octets), which fills its fields, and Encoder().
template <class Enr, int L>
struct EnregistrementFixe {
    static constexpr int Longueur = L;
    QByteArray Brut = QByteArray(L, '\0');

    static Enr Decoder(const char* octets)   // Longueur bytes
    {
        Enr e;
        e.Brut = QByteArray(octets, L);
        e.Lire(octets);
        return e;
    }
    static Enr Decoder(const QByteArray& octets)
    {
        return Decoder(ChampsEnr::AJuste(octets, L).constData());
    }
};
