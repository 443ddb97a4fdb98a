#pragma once

class QMenu;
class TShell;

// The user's own entries of the tool menu ("工具(&T)": links) and the
// document menu ("文档(&D)": stored documents). Rebuilding keeps the fixed
// items at the top, removes every later one and appends one item per row in
// Id order: caption Title, hint Note, the Id as its data. A click loads the
// row by that Id and runs the link or opens the document; a row deleted
// meanwhile does nothing.
namespace ToolMenus {
inline constexpr int FixedToolItems = 6;
inline constexpr int FixedDocItems = 2;
void RebuildToolMenu(QMenu* menu, TShell& shell, int fixedItems = FixedToolItems);
void RebuildDocMenu(QMenu* menu, TShell& shell, int fixedItems = FixedDocItems);
}  // namespace ToolMenus
