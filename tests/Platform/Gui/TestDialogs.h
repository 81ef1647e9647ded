#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QListView>
#include <QTest>
#include <QTimer>

#include <functional>

// Runs the function on the modal widget as soon as the next modal loop shows it. A context, when
// given, ends the wait with it: a test that may leave the wait unused passes an object of its own,
// so that no later test's modal widget meets a function whose captures are gone.
template <class Widget> void OnNextModal(std::function<void(Widget*)> function, QObject* context = nullptr)
{
    QTimer::singleShot(0, context != nullptr ? context : QCoreApplication::instance(),
                       [function]()
                       {
                           if (auto* widget = qobject_cast<Widget*>(QApplication::activeModalWidget()))
                               function(widget);
                       });
}

// Whether the file chooser lists the name in the folder it shows, waiting up to five seconds for
// the folder to be read.
inline bool ChooserLists(QFileDialog* chooser, const QString& name)
{
    auto* list = chooser->findChild<QListView*>(QStringLiteral("listView"));
    return list && QTest::qWaitFor(
                       [list, &name]
                       {
                           const QModelIndex root = list->rootIndex();
                           for (int row = 0; row < list->model()->rowCount(root); ++row)
                               if (list->model()->index(row, 0, root).data().toString() == name)
                                   return true;
                           return false;
                       },
                       5000);
}
