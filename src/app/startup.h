#pragma once
#include <QString>
#include <functional>

// The start-up steps of agency up to a connected database.
namespace Startup {
// Steps 1-3: application title, identity texts, section "publish" of cfg.ini.
void LoadIdentity();
// Step 5: builds the connection string from cfg.ini and connects. The default
// local database is created (schema, delivered data, demonstration data)
// when it does not exist yet. hint() receives the splash texts.
bool ConnectDatabase(const std::function<void(const QString&)>& hint = {});
}  // namespace Startup
