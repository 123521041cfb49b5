/*
 * Makes chosen members of the main widget public, so that a test can call them directly as the
 * user's actions would, and reads back which card the roller shows.
 */
#pragma once

#include "extension/Global.h"
#include "picker/CardRollerWidget.h"
#include "picker/MainWidget.h"

// The main widget with its slots in reach.
class TestPicker : public Quarel::MainWidget
{
public:
    TestPicker()
        : MainWidget(Quarel::Global::g_mainWidget, nullptr)
    { }

    using MainWidget::capsureItemSelectedInteractively;
    using MainWidget::collectionChangedInteractively;
    using MainWidget::exteriorFilterChangedInteractively;
    using MainWidget::moodFilterChangedInteractively;
    using MainWidget::pageChangedInteractively;
    using MainWidget::rollCards;
    using MainWidget::rowChangedInteractively;
    using MainWidget::schemeKindChangedInteractively;
    using MainWidget::schemeNeutralSubKindChangedInteractively;
    using MainWidget::searchForPhrase;
    using MainWidget::segmentChangedInteractivelyByWheel;
    using MainWidget::showMtoChangedInteractively;
    using MainWidget::tabPageSelected;

    // Searches the children at any depth and answers nullptr when there is no roller;
    // currentCard() uses the result unchecked, so it needs a roller to exist.
    Quarel::CardRollerWidget* roller() const { return findChild<Quarel::CardRollerWidget*>(); }
    int currentCard() const
    {
        // The card's page index, not its row id in the database.
        return roller()->colorPage(Quarel::CardRollerWidget::ColorPagePosCurrent).pageIndex;
    }
};
