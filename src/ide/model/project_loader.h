#pragma once
// Opening project and form files: the model's only contact with the file
// system. Paths written in a project file are found with the file system's
// Resolve ("\" separators, names in another case).

#include <string>

#include "files/file_system.h"
#include "ide/model/form_file.h"
#include "ide/model/project.h"

namespace tk::ide {

// Raises BasicError 53 when the project file does not exist and 75 when it
// cannot be read (a directory, a device or pipe, no permission), the description naming the
// file and the reason. The project keeps using `files` to resolve the
// paths of files added to it, so `files` must outlive it.
Project LoadProject(FileSystem& files, const std::string& path);

// Raises as LoadProject; bad content is reported in the form's warnings.
FormFile LoadForm(FileSystem& files, const std::string& path);

// A module's or class's bytes; raises as LoadProject.
std::string LoadText(FileSystem& files, const std::string& path);

} // namespace tk::ide
