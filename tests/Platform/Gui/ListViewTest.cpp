#include "ListView.h"
#include "QtTestApplication.h"

#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A list over a model: its texts in the order given, check boxes that report the user's clicks
// only, the current row told when it changes, and rows as wide as the longest text.
TEST(ListViewTest, ShowsItsTextsChecksAndCurrentRowThroughItsModel)
{
    TListView list(nullptr, "ValueCheckListBox", true);
    list.resize(120, 100);
    std::vector<int> clicks;
    std::vector<int> rows;
    list.OnClickCheck = [&clicks](int index) { clicks.push_back(index); };
    QObject::connect(&list, &TListView::currentRowChanged, [&rows](int row) { rows.push_back(row); });
    const std::string wide(200, 'W');
    list.SetItems({"b", "a", wide, "\xe9t\xe9"});
    list.show();
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(list.Item(1), "a");
    EXPECT_EQ(list.Item(3), "\xe9t\xe9");
    EXPECT_EQ(list.Item(4), "");
    EXPECT_EQ(list.model()->data(list.model()->index(3, 0)).toString(),
              QString::fromUtf8("\xc3\xa9t\xc3\xa9"));

    list.SetChecked(0, true);
    list.CheckItems({"a", "\xe9t\xe9"});
    EXPECT_FALSE(list.Checked(0));
    EXPECT_TRUE(list.Checked(1));
    EXPECT_TRUE(list.Checked(3));
    EXPECT_TRUE(clicks.empty());
    list.model()->setData(list.model()->index(2, 0), Qt::Checked, Qt::CheckStateRole);
    EXPECT_TRUE(list.Checked(2));
    EXPECT_EQ(clicks, std::vector<int>{2});

    list.SetItemIndex(1);
    EXPECT_EQ(list.ItemIndex(), 1);
    list.RemoveItem(0);
    EXPECT_EQ(list.Items(), (std::vector<std::string>{"a", wide, "\xe9t\xe9"}));
    list.SetItems({"x"});
    EXPECT_EQ(list.ItemIndex(), -1);
    EXPECT_FALSE(list.Checked(0));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), 1);
    EXPECT_EQ(rows.back(), -1);

    // The longest text sets the width of every row: the scroll bar reaches its end.
    list.SetItems({"short", wide});
    QTest::qWait(1);
    QCoreApplication::processEvents();
    EXPECT_GT(list.horizontalScrollBar()->maximum(), 0);
    EXPECT_GE(list.visualRect(list.model()->index(0, 0)).width(),
              list.fontMetrics().horizontalAdvance(QString(200, 'W')));
}
