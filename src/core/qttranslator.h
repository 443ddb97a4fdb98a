#pragma once

// Qt's own texts (standard buttons, file dialogs) in Chinese: loads Debian's
// Qt translation qtbase_zh_CN into the running application once. False when
// there is no application or the translation is not installed.
bool InstallQtTranslator();
