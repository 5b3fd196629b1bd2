#pragma once
// What the tests of printed documents share: texts looked up in a page's
// display list, and table bodies.
#include "noyau/platform/Document.h"

#include <QStringList>
#include <QVector>

// The texts of a page's display list, in order.
inline QStringList Textes(const PageDocument& page)
{
    QStringList textes;
    for (const ElementPage& element : page.elements)
        if (element.genre == ElementPage::Genre::Texte)
            textes.append(element.texte);
    return textes;
}

// The first text element of `page` that holds exactly `texte`, or null.
inline const ElementPage* Texte(const PageDocument& page, const QString& texte)
{
    for (const ElementPage& element : page.elements)
        if (element.genre == ElementPage::Genre::Texte && element.texte == texte)
            return &element;
    return nullptr;
}

// Body rows "L<n>" and "Texte <n>", n from 1.
inline QVector<QStringList> Corps(int lignes)
{
    QVector<QStringList> corps;
    for (int i = 1; i <= lignes; ++i)
        corps.append({QStringLiteral("L%1").arg(i), QStringLiteral("Texte %1").arg(i)});
    return corps;
}
