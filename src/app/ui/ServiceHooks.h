#pragma once

// Connects the subsystems that offer each other a service through a hook
// (report CSV output to the delimited export, the export's mail to the
// system's mail client), so that neither depends on the other's files.
void InstallServiceHooks();
