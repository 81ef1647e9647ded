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

    // Makes the form a child of this area and shows it: the form's size is its client size, and
    // the window opens cascaded from the last child (at the top left when there is no room), or
    // where it was placed from a file (PlaceRestored).
    void AddChild(TForm* form);
    // The frame rectangle moved, and shrunk where needed, to lie inside the visible area; the
    // rectangle as given while the area has no size yet.
    QRect KeepInside(const QRect& frame) const;
    // Where the frame of a window placed from a file goes: its saved rectangle when that lies
    // inside the visible area, else the rectangle kept inside (a window saved inside a larger
    // one stays there). Only a rectangle that another window placed from a file holds already
    // moves on by cascade steps down and right, past the area's edge where need be (the area
    // scrolls).
    QRect PlaceRestored(const QRect& saved, const QWidget* frame) const;
    // Children in creation order.
    const std::vector<TForm*>& Children() const { return mChildren; }
    int MDIChildCount() const { return static_cast<int>(mChildren.size()); }
    TForm* ActiveMDIChild() const;
    void BringToFront(TForm* form);

    // Children from the top left down, each offset by a title bar from the one before and all of
    // one usable size.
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
    std::vector<QMdiSubWindow*> ShownFrames() const;
    // How far each cascaded window sits from the one before: a title bar and a border.
    int CascadeStep(const QWidget* frame) const;
    // The area that the window commands fill: scrolled back to its origin, its size without
    // scroll bars (which go once every window lies inside).
    QRect ArrangeArea();
    void RefreshWindowMenu();

    std::vector<TForm*> mChildren;
    QMenu* mWindowMenu = nullptr;
    std::vector<QAction*> mWindowItems;
};
