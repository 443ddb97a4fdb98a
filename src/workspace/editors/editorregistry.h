#pragma once

// Registers every workspace editor with the editor host, so the managers
// open them by class name. Call once at start-up (and in tests).
void RegisterWorkspaceEditors();
