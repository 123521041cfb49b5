#pragma once

#include "database/ColorEntry.h"
#include "database/ItemIndex.h"
#include "inc/SharedTypes.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QUuid>
#include <QVector>
#include <QWidget>

#include <boost/tuple/tuple.hpp>

namespace Quarel {

// Tab page 1 for card type 1: a row of scheme icons with labels, the partner chips
// of the current chip for the selected scheme, and a hint that chips can be
// dragged. When the current collection has no scheme data, the partners come from
// the first installed collection that has them, for its chip nearest in colour.
// The page only reports choices; the main widget stores them.
class ColorSchemerWidget : public QWidget
{
    Q_OBJECT

public:
    // The source of the shown chips, and the key that tells when to lay them out again.
    struct SourceItemT
    {
        QUuid collectionId;
        SchemeKind kind = SchemeNone;
        SchemeKind neutralSubKind = SchemeNone;
        int pageIndex = 0;
        int rowIndex = 0;
    };

    // A laid-out chip: its address, colour and rich-text tooltip.
    using ChipT = boost::tuple<DB::ItemIndex, QColor, QString>;

    explicit ColorSchemerWidget(QWidget* parent);
    ~ColorSchemerWidget() override;

    void prepareForCollection(const QUuid& collection);
    void doResize(const QRect& area);
    void switchToNthScheme(int n);

    // The collection whose scheme partners are shown.
    QUuid schemesCollection() const { return m_collectionId; }
    QRect chipArea() const { return m_chipArea; }
    QRect iconRect(SchemeKind kind) const { return m_iconRects.value(kind); }
    QRect labelRect(SchemeKind kind) const { return m_labelRects.value(kind); }
    // The chips of the last paint.
    const QHash<QRect, ChipT>& chips() const { return m_chips; }

public slots:
    void selectedCollectionChanged(QUuid collectionId);
    void switchToScheme1();
    void switchToScheme2();
    void switchToScheme3();
    void switchToScheme4();
    void switchToScheme5();
    void switchToScheme6();
    void switchToScheme7();
    void switchToScheme8();
    void switchToScheme9();

signals:
    void schemeKindChangedInteractively(Quarel::SchemeKind scheme);
    void schemeNeutralSubKindChangedInteractively(Quarel::SchemeKind scheme);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void loadSchemeImagesAndLabels(const QUuid& collection);
    void layoutIconsAndLabels(int& labelsBottom);
    void layoutChipArea(const QRect& area, int labelsBottom);

    // Replaces `source` by the schemes collection's chip nearest in colour to it; false when a step fails.
    bool resolveSchemesSource(SourceItemT& source) const;
    bool calculateColorToColorColorEntries(const SourceItemT& source, SourceItemT& recorded);
    bool calculateCardToCardColorEntries(const SourceItemT& source, SourceItemT& recorded);
    void addChip(const QRect& rect, const QUuid& collection, const DB::ColorEntry& entry);

    void paintIconsAndLabels(QPainter& painter, SchemeKind selected, SchemeKind labelSubKind);
    void paintChips(QPainter& painter);
    void paintHint(QPainter& painter, const QUuid& current);

    bool isOver(SchemeKind kind, const QPoint& position) const;
    void showHoverToolTip(const QPoint& position);
    void startChipDrag(const QPoint& position);

    QUuid m_collectionId;
    QSize m_iconSize { -1, -1 };
    QHash<SchemeKind, QImage> m_normalImages;
    QHash<SchemeKind, QImage> m_selectedImages;
    QHash<SchemeKind, QRect> m_iconRects;
    QHash<SchemeKind, QPainterPath> m_iconHitPaths;
    QHash<SchemeKind, QString> m_labels;
    QHash<SchemeKind, QRect> m_labelRects;
    QVector<SchemeKind> m_schemesOrder;
    QRect m_chipArea;
    SourceItemT m_lastSource;
    QHash<QRect, ChipT> m_chips;
    bool m_hasComplementaryNeutral = false;
    QImage m_markerNormalImage;
    QImage m_markerSelectedImage;
    QPoint m_dragStartPosition;
};

} // namespace Quarel
