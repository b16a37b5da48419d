#pragma once

#include <QString>

namespace keyloom {

// Replaces target with a copy of source: the copy is written beside the target and
// renamed over it, so a source that cannot be read or a failed write leaves the old
// target untouched. Returns false (and changes nothing) on any failure.
bool replaceFileWithCopy(const QString &source, const QString &target);

} // namespace keyloom
