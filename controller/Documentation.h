#pragma once

#include <QString>

namespace keyloom {

// The README a user reaches from the window when the project has no web address of its
// own: beside the executable in a build folder or a portable copy, else where an install
// puts it (<prefix>/share/doc/keyloom beside <prefix>/bin). Empty when there is none (a
// system that leaves out documentation).
QString documentationFile(const QString &executableDir);

// An address that leads nowhere: empty, or on a host reserved for examples and tests
// (example.com, .net, .org and their subdomains; the top-level names example, invalid and
// test). The shipped configuration holds such a placeholder.
bool isPlaceholderAddress(const QString &address);

// What the logo opens: the configured address, or the documentation as a "file:" URL in
// place of a placeholder. A placeholder stays when there is no documentation either.
QString logoTarget(const QString &configured, const QString &documentation);

} // namespace keyloom
