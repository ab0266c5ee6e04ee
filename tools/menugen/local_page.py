#!/usr/bin/env python3
"""Writes the more-games page the game shows offline (assets/local_www/index.html, style.css):

    tools/menugen/local_page.py

Every text is there in the five languages, each in a span marked with its language; the web view
shows the reader's (it is told the game's language).
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from menugen import ASSETS  # noqa: E402
from promotion_icons import GAMES  # noqa: E402

LANGS = [("en", "en"), ("zhs", "zh-CN"), ("zht", "zh-TW"), ("ja", "ja"), ("pt", "pt-BR")]

TEXTS = {
    "title": ["More games from the Skirmish team", "Skirmish 团队的更多游戏", "Skirmish 團隊的更多遊戲",
              "Skirmish チームの他のゲーム", "Mais jogos da equipe Skirmish"],
    "lead": ["Free to play, made by the same small studio.", "免费畅玩，出自同一家小工作室。", "免費暢玩，出自同一家小工作室。",
             "同じ小さなスタジオが作った無料ゲーム。", "Grátis para jogar, feitos pelo mesmo pequeno estúdio."],
    "get": ["GET IT", "下载", "下載", "入手する", "BAIXAR"],
    "Tank Rally": ["Race armoured tanks over dunes and ruins.", "驾驶装甲坦克穿越沙丘与废墟竞速。", "駕駛裝甲坦克穿越沙丘與廢墟競速。",
                   "戦車で砂丘と廃墟を駆け抜けろ。", "Corra com tanques blindados por dunas e ruínas."],
    "Sky Pilots": ["Loop, dive and dogfight over the clouds.", "在云端翻滚、俯冲、空战。", "在雲端翻滾、俯衝、空戰。",
                   "雲の上で宙返り、急降下、ドッグファイト。", "Faça loopings, mergulhos e combates sobre as nuvens."],
    "Zombie Farm": ["Grow your crops by day, hold the fence by night.", "白天种庄稼，夜晚守篱笆。", "白天種莊稼，夜晚守籬笆。",
                    "昼は作物を育て、夜は柵を守れ。", "Plante de dia, defenda a cerca à noite."],
    "Sniper Ridge": ["One shot, one mountain, one chance.", "一枪，一座山，一次机会。", "一槍，一座山，一次機會。",
                     "一発、一つの山、一度きりのチャンス。", "Um tiro, uma montanha, uma chance."],
    "Block Racer": ["Build your car block by block and race it.", "一块一块拼出你的赛车，然后飙起来。", "一塊一塊拼出你的賽車，然後飆起來。",
                    "ブロックで車を組み立ててレースしよう。", "Monte seu carro bloco a bloco e corra com ele."],
}


def spans(key):
    return "".join(f'<span lang="{tag}">{TEXTS[key][i]}</span>' for i, (_, tag) in enumerate(LANGS))


def main():
    rows = []
    for name, pkg, icon, _ in GAMES:
        store = f"https://play.google.com/store/apps/details?id={pkg}"
        rows.append(f'''    <div class="game">
      <a href="{store}"><img src="../HighlyPromotionIcon/{icon}.png" width="96" height="96"></a>
      <div class="about">
        <h2>{name}</h2>
        <p>{spans(name)}</p>
        <a class="get" href="{store}">{spans("get")}</a>
      </div>
    </div>''')
    html = f'''<!DOCTYPE html>
<html>
<head>
  <title>More games</title>
  <link rel="stylesheet" href="style.css">
</head>
<body>
  <h1>{spans("title")}</h1>
  <p class="lead">{spans("lead")}</p>
  <div class="list">
{chr(10).join(rows)}
  </div>
</body>
</html>
'''
    css = f'''body {{ background-color: #16202b; color: #e8eef5; margin: 24px; font-size: 20px; }}
h1 {{ color: #ffb23e; font-size: 32px; margin: 0 0 6px 0; }}
.lead {{ color: #9fb3c8; margin: 0 0 18px 0; }}
.game {{ background-color: #243244; border: 2px solid #3b5068; margin: 0 0 14px 0; padding: 12px; height: 100px; }}
.game img {{ float: left; margin: 0 18px 0 0; }}
.about h2 {{ font-size: 24px; margin: 4px 0 4px 0; color: #ffffff; }}
.about p {{ margin: 0 0 8px 0; color: #c9d6e4; }}
a.get {{ display: inline-block; background-color: #2f8f4e; color: #ffffff; padding: 4px 14px; text-decoration: none; font-weight: bold; }}
'''
    with open(os.path.join(ASSETS, "local_www", "index.html"), "w", encoding="utf-8") as f:
        f.write(html)
    with open(os.path.join(ASSETS, "local_www", "style.css"), "w", encoding="utf-8") as f:
        f.write(css)
    print("local_page: wrote local_www/index.html and style.css")


if __name__ == "__main__":
    main()
