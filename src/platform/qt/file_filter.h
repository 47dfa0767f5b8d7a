#pragma once
// The common dialog's filter "Description|*.ext;*.ext2|..." as Qt's name
// filters "Description (*.ext *.ext2)". "*.*" means every file.

#include <QStringList>

#include <string>

namespace tk::qt {

QStringList NameFilters(const std::string& filter);

} // namespace tk::qt
