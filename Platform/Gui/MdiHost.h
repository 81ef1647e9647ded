#pragma once

#include <QMdiArea>

#include <vector>

class QMenu;
class TForm;

// The client area of the main window that holds the data windows (MDI children) in creation
// order, with the window commands of its "&Window" menu.
class TMdiHost : public QMdiArea
{
    Q_OBJECT
public:
    explicit TMdiHost(QWidget* parent = nullptr);
    // The children outlive the list they are in (Qt destroys them afterwards): they forget it.
    ~TMdiHost() override;

    // Makes the form a child of this area and shows it.
    void AddChild(TForm* form);
    // Children in creation order.
    const std::vector<TForm*>& Children() const { return mChildren; }
    int MDIChildCount() const { return static_cast<int>(mChildren.size()); }
    TForm* ActiveMDIChild() const;
    void BringToFront(TForm* form);

    void Cascade();
    // Children one above the other, each as wide as the area.
    void TileHorizontal();
    // Children side by side, each as high as the area.
    void TileVertical();
    void MinimizeAll();
    // Lines the minimised children up along the bottom.
    void ArrangeIcons();
    // Keeps the menu's trailing window list (one checkable item per child) up to date.
    void SetWindowMenu(QMenu* menu);

private:
    friend class TForm;
    void Forget(TForm* form);
    void Tile(bool rows);
    void RefreshWindowMenu();

    std::vector<TForm*> mChildren;
    QMenu* mWindowMenu = nullptr;
    std::vector<QAction*> mWindowItems;
};
