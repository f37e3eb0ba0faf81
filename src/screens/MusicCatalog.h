// The game's pieces of music: titles and the music room's credit texts. Shared by the data
// generator (which composes the pieces and draws the title pictures) and the title screen.
// Texts are UTF-8 here; the game converts them to Shift-JIS where it shows them.
#pragma once

#include <array>
#include <string_view>

struct MusicPiece {
  int number;               // data/Music/BGM/<number>.ogg
  std::string_view title;   // shown in the music room and on the banner when a stage starts it
  std::string_view use;     // where the game plays it
  std::string_view credit;  // music-room text: title and composer, "[r]", a short comment
};

// Credit lines are cut at "[r]" or every 56 bytes of Shift-JIS; the comments use only
// full-width characters so a cut never splits one.
inline constexpr std::array<MusicPiece, 10> MusicCatalog{{
    {1, "星屑の回廊", "stage 1",
     "星屑の回廊　作曲：織部響[r]"
     "夜の雲を抜けて最初の回廊へ。軽やかに駆ける八分の刻みと、きらめく分散和音の道行きです。"},
    {2, "蒼い迷宮と硝子の風", "stage 2",
     "蒼い迷宮と硝子の風　作曲：織部響[r]"
     "冷たい風の吹く迷路をくぐり抜ける曲。少し影のある旋律が繰り返し形を変えます。"},
    {3, "夜空を織る糸", "title",
     "夜空を織る糸　作曲：織部響[r]"
     "タイトルの曲。静かな夜に一本ずつ星の糸を張っていくような、ゆったりとした調べです。"},
    {4, "鉄の花園", "stage 3",
     "鉄の花園　作曲：織部響[r]"
     "錆びた機械の花が咲く庭園。重たい低音と跳ねるリズムで、進むほど熱を帯びていきます。"},
    {5, "紅蓮の糸車", "boss",
     "紅蓮の糸車　作曲：織部響[r]"
     "糸を紡ぐ主たちとの戦いの曲。速い刻みと鋭い和音で、弾幕の渦を押し返してください。"},
    {6, "月下の大蜘蛛", "final boss",
     "月下の大蜘蛛　作曲：織部響[r]"
     "最後の相手のための曲。月明かりの下、張り詰めた旋律がどこまでも高く昇っていきます。"},
    {7, "夜明けの終止符", "ending",
     "夜明けの終止符　作曲：織部響[r]"
     "長い夜の終わりに。戦いを終えた後の、明るく穏やかな朝の光をイメージしました。"},
    {8, "星落ちる天蓋", "stage 4", ""},
    {9, "千の糸の檻", "mid-boss", ""},
    {10, "虚空の機織り", "extra stage", ""},
}};
