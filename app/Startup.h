#pragma once

// The program's start: the one place that knows every window it begins with.
namespace modAdmin {

// The entry point: opens the database, shows the splash and the login
// window. Returns false (after reporting) when the database cannot be opened.
bool Main();

} // namespace modAdmin
