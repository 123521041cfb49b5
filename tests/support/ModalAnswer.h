#pragma once

#include <QApplication>
#include <QTimer>

#include <functional>

// Answers the next modal dialog of type Dialog from inside its event loop: looks for the
// application's active modal widget every few milliseconds until one of that type shows, then
// hands it to `answer`, once. Create it before the call that runs the dialog; a dialog that
// never shows leaves answered() false.
template <typename Dialog = QWidget> class ModalAnswer
{
public:
    explicit ModalAnswer(std::function<void(Dialog*)> answer)
        : m_answer(std::move(answer))
    {
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { look(); });
        m_timer.start(PollMs);
    }
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;

    bool answered() const { return m_answered; }

private:
    static constexpr int PollMs = 10;

    void look()
    {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        m_timer.stop();
        m_answered = true;
        m_answer(dialog);
    }

    QTimer m_timer;
    std::function<void(Dialog*)> m_answer;
    bool m_answered = false;
};
