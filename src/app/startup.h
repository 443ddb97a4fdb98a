#pragma once
#include <QString>
#include <functional>

// The start-up steps of agency up to a connected database.
namespace Startup {
// Before anything is shown: the program's name (the window titles stay as
// each window gives them, with nothing appended) and Qt's Chinese texts.
void InitApplication();
// The application title, then the identity texts from section "publish" of
// cfg.ini (the delivered ones when there is no cfg.ini).
void LoadIdentity();
// Builds the connection string from cfg.ini and connects; while that
// fails the database configuration dialog is offered, and Cancel gives up.
// hint() receives the splash texts.
bool ConnectDatabase(const std::function<void(const QString&)>& hint = {});
// Checks that the connected database is one of this system: an empty one
// is offered the schema and the delivered data, anything else is refused.
// False when it cannot be used.
bool CheckDatabase();
// Creates the default local database (schema, delivered and demonstration
// data) when conn names it and it does not exist yet; false on failure.
bool EnsureDefaultDatabase(const QString& conn);
}  // namespace Startup
