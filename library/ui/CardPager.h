// Two games of a list side by side, each a cover with a frame behind it and a text beside it,
// and the two arrows that page through the list: the shop and My Games are both one of these.
#pragma once

#include "library/ListPage.h"

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

class QLabel;
class QWidget;
class TImage;
class TImageButton;
class ViewHost;
struct MainWindowGeometry;

class TCardPager : public QObject {
    Q_OBJECT
public:
    // The object names of one list's controls, as the window has always called them.
    struct Names {
        QString Frames[2], Covers[2], Texts[2], Back, Forward;
    };
    // How the forward arrow steps: the shop's to the next page whatever the count (its arrow is
    // hidden at the end), My Games' only while a game is left below.
    enum class Forward { Unbounded, WithinCount };
    // What a card shows of a row of the list; row -1 for a card with no game.
    using ShowCard = std::function<void(int slot, int row)>;
    // What a screen reader calls a card's cover: its game's title (row -1: the card without one).
    using NameCard = std::function<QString(int row)>;

    // A text of a card, or one beside the cards in their style.
    static QLabel *MakeCardText(QWidget *parent, const QString &name);

    // The controls are made in panel, in the window's stacking order.
    TCardPager(TImage *panel, const Names &names, Forward forward, ViewHost &host);

    // The list and its count the page is read from (both live on), what a card shows and what
    // its cover is called.
    void SetCards(const GameRowList &list, const std::uint32_t &count, ShowCard show,
                  NameCard name);
    // Shows the page: each card, and the arrows where the page leads on.
    void Show();
    ListPageView View() const;
    std::uint32_t Page() const { return m_page; }
    void SetPage(std::uint32_t page) { m_page = page; }

    void BackClick();
    void ForwardClick();
    // A page back (step < 0) or on (step > 0), as the arrow would, where that arrow is shown.
    void Turn(int step);
    void Layout(const MainWindowGeometry &g, double textFont);
    // The frames' picture and the arrows', once the image pack is open.
    void LoadPictures(const QString &frameItem);

    std::array<TImage *, 2> Frames{};
    std::array<TImageButton *, 2> Covers{};
    std::array<QLabel *, 2> Texts{};
    TImageButton *BackArrow = nullptr, *ForwardArrow = nullptr;

signals:
    // The player chose the card's game: its catalog row.
    void gameChosen(int row);
    // The player clicked a card without a game.
    void emptyCardChosen();
    void pageChanged();

protected:
    // The wheel over the panel pages as the arrows do, where an arrow is shown (the cards'
    // controls pass it on to the panel, which sees it once).
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CardClick(int slot);

    ViewHost &m_host;
    Forward m_forward;
    const GameRowList *m_list = nullptr;
    const std::uint32_t *m_count = nullptr;
    std::uint32_t m_page = 0;
    ShowCard m_show;
    NameCard m_name;
};
