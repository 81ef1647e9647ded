#pragma once

#include <QMdiArea>

#include <map>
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
    // The frame rectangle, of the same size, moved only as far as its title bar needs to be
    // reached in the visible area (without the room its scroll bars take): the bar's row above
    // the area's bottom and its left end (four rows of it, or all of a narrower one) inside the
    // area. What lies beyond the edge the area scrolls to. The rectangle as given while the area
    // has no size yet.
    QRect InReach(const QRect& frame, const QWidget* window) const;
    // Where the frame of a window placed from a file goes, in the area's own coordinates: its
    // saved rectangle (PlaceOf) brought within reach, its size always kept (a window saved inside
    // a larger one, or on another one's rectangle, stays there). Only a window brought within
    // reach onto a rectangle that another window placed from a file holds already moves on by
    // cascade steps, down and right where there is room and else up and left, never further out
    // of the visible area than the place it moved from.
    QRect PlaceRestored(const QRect& saved, const QWidget* frame) const;
    // The rectangle of a child's frame as a workspace keeps it: with the area scrolled back to
    // its origin; for a minimised or maximised frame, the rectangle it has as a window.
    QRect PlaceOf(const QWidget* frame) const;
    // Children in creation order.
    const std::vector<TForm*>& Children() const { return mChildren; }
    // Children from the bottom of the stack to the top: the order that a workspace saves, so that
    // opening them one after the other puts each back above those it lay above.
    std::vector<TForm*> StackingOrder() const;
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

protected:
    // A child's frame moved by the user or a window command tells its form (OnMove); moved by the
    // area's scrolling, it stays where it was in the area (PlaceOf) and tells nothing. A frame
    // raised above another, so that the stacking order changes, tells its form as a move does.
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    friend class TForm;
    void Forget(TForm* form);
    void Tile(bool rows);
    std::vector<QMdiSubWindow*> ShownFrames() const;
    // InReach, with the room of the visible area that it worked in.
    QRect InReach(const QRect& frame, const QWidget* window, QSize& room) const;
    // How far each cascaded window sits from the one before: a title bar and a border; also the
    // height of the title bar's row of a frame.
    int CascadeStep(const QWidget* frame) const;
    // The area that the window commands fill: scrolled back to its origin, its size without
    // scroll bars (which go once every window lies inside).
    QRect ArrangeArea();
    void RefreshWindowMenu();

    std::vector<TForm*> mChildren;
    // The stacking order as last told (StackingOrder).
    std::vector<TForm*> mStacking;
    // Each child's frame as a window (neither minimised nor maximised), as PlaceOf gives it.
    std::map<const TForm*, QRect> mNormalPlaces;
    QMenu* mWindowMenu = nullptr;
    std::vector<QAction*> mWindowItems;
};
