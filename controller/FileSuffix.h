#pragma once

#include <QString>

namespace keyloom {

// The suffix a dialog filter offers first: "Profile(*.pf)" -> "pf"; "" when it offers none.
QString filterSuffix(const QString &filter);

// A name the user typed without any suffix gets the filter's, so an exported file is
// never hidden from the import dialog's filter: "/home/u/mine" -> "/home/u/mine.pf". A
// name with a suffix of its own, or a folder-only path, is left as it is.
QString withFilterSuffix(const QString &path, const QString &filter);

} // namespace keyloom
