#pragma once
// The fixed phrases of bus announcements that MeCab reads wrong (お降りの方 is オオリノカタ,
// not オフリノホー), in their spoken kana.

#include <QList>
#include <QString>
#include <utility>

namespace busphrases {

QList<std::pair<QString, QString>> entries();

} // namespace busphrases
