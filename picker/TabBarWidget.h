#pragma once

#include "inc/SharedTypes.h"

#include <QHash>
#include <QImage>
#include <QRect>
#include <QString>
#include <QUuid>
#include <QVector>
#include <QWidget>

#include <boost/tuple/tuple.hpp>

namespace Quarel {

// The strip of text tabs above the page area: one tab per page the collection
// offers, in the collection's order; the tab of the stored page is filled.
// Ctrl+T followed by Ctrl+n chooses the n-th tab (one chord per page; Ctrl+1..4 through
// switchToTab1() .. switchToTab4()).
class TabBarWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TabBarWidget(QWidget* parent);
    ~TabBarWidget() override;

    void prepareForCollection(const QUuid& collection);
    void switchToNthTab(int n);

    // The pages that get a tab, in display order.
    const QVector<TabBarPage>& tabPages() const { return m_tabPages; }
    // The tab of the page as last painted; null before the first paint.
    QRect tabRect(TabBarPage page) const;

public slots:
    void selectedCollectionChanged(QUuid collectionId);
    void switchToTab1();
    void switchToTab2();
    void switchToTab3();
    void switchToTab4();

signals:
    void tabPageSelected(Quarel::TabBarPage newPage);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The first tab (display order) whose rectangle holds the point; PageNone for none.
    TabBarPage pageAt(const QPoint& position) const;

    QImage m_barImage;
    QHash<TabBarPage, boost::tuple<QRect, QString>> m_tabs;
    QVector<TabBarPage> m_tabPages;
};

} // namespace Quarel
