#pragma once

#include <QString>

enum class SpecialFolderKind { CommonAppData, Documents };

// The system's all-users application-data folder (the known folder
// ProgramData on Windows, the user's data location elsewhere) or the user's
// documents folder; empty when the system does not give it.
QString SpecialFolder(SpecialFolderKind kind);
