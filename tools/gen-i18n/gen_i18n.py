#!/usr/bin/env python3
"""Writes the shipped language files modules/i18n/lang_LLLCCC.ini.

LLL and CCC are Qt 4's QLocale::Language and QLocale::Country numbers (000: no country).
Each file carries its check code "font/cs", computed from its strings; the program stops
keyboard transfers while a loaded file's code does not match. Every value is quoted, so
commas and leading or trailing spaces survive the INI reader.

Run from anywhere:  python3 tools/gen-i18n/gen_i18n.py
"""

import os

ENGLISH = [
    "OPTIONS", "LOOP", "SPEED", "BRIGHTNESS", "DIRECTION", "PAINTING", "EFFECTS",
    "USER DEFINE 1", "USER DEFINE 2", "USER DEFINE 3", "USER DEFINE 4", "USER DEFINE 5",
    "STATIC", "BREATHING", "WAVE", "INDUCTION DARKEN", "MARQUEE", "RIPPLE",
    "INDUCTION BRIGHTEN", "NEON", "MARQUEE COLORFUL", "RAINING", "MARQUEE CIRCLE",
    "SPOTLIGHT", "ROTATION", "SKIN", "SOUND", "ANIMATED", "LANGUAGE", "BACKGROUND", "ON",
    "OFF", "TEXT", "SIZE", "COLOR", "BRIGHTNESS", "NORMAL", "LARGER", "SKIN 1", "SKIN 2",
    "SKIN 3", "SKIN 4", "SKIN 5", "MACRO", "ACTION", "KEYBOARD", "MOUSE", "MEDIA",
    "COMBO KEY", "MACRO", "LEFT", "RIGHT", "MIDDLE", "B4", "B5", "NEXT TRACK",
    "PREVIOUS TRACK", "STOP", "PLAY / PAUSE", "MUTE", "VOLUME UP", "VOLUME DOWN",
    "MEDIA SELECT", "MAIL", "CALCULATOR", "MY COMPUTER", "WWW SEARCH", "WWW HOME",
    "WWW BACK", "WWW FORWARD", "WWW STOP", "WWW REFRESH", "WWW FAVORITES", "KEY", "MACRO",
    "COLOR", "RESET", "CANCEL", "GAMING MODE", "DELETE", "CUT", "PASTE", "COPY", "LOAD",
    "SAVE", "SENSOR", "LED POWER ON", "TWINKLING", "GLIDING", "FINGER MOVING",
    "VERTICAL FLIPPING", "YO-YO", "FIRE KEY", "TRIPLE CLICK", "DPI SWITCH", "NORMAL PLAY",
    "TIMES", "ALWAYS REPEAT", "REPEAT ON PRESSED", "POLLING RATE", "CURSOR SPEED",
    "VERTICAL SCROLL SPEED", "DOUBLE CLICK SPEED", "DPI LEVEL", "DPI INDICATOR LED",
    "DEFAULT", "APPLY", "SCROLL SWAP", "SCROLL UP", "SCROLL DOWN", "LED CONTROL", "RENAME",
    "ALL RESET", "ALL SAVE",
]

GERMAN = [
    "OPTIONEN", "SCHLEIFE", "TEMPO", "HELLIGKEIT", "RICHTUNG", "MALEN", "EFFEKTE",
    "EIGENES BILD 1", "EIGENES BILD 2", "EIGENES BILD 3", "EIGENES BILD 4", "EIGENES BILD 5",
    "STATISCH", "ATMEN", "WELLE", "REAKTIV DUNKEL", "LAUFLICHT", "KREISWELLEN",
    "REAKTIV HELL", "NEON", "LAUFLICHT BUNT", "REGEN", "LAUFLICHT KREIS",
    "SCHEINWERFER", "ROTATION", "DESIGN", "TON", "ANIMATION", "SPRACHE", "HINTERGRUND", "AN",
    "AUS", "TEXT", "GRÖSSE", "FARBE", "HELLIGKEIT", "NORMAL", "GRÖSSER", "DESIGN 1",
    "DESIGN 2", "DESIGN 3", "DESIGN 4", "DESIGN 5", "MAKRO", "AKTION", "TASTATUR", "MAUS",
    "MEDIEN", "TASTENKOMBINATION", "MAKRO", "LINKS", "RECHTS", "MITTE", "B4", "B5",
    "NÄCHSTER TITEL", "VORHERIGER TITEL", "STOPP", "WIEDERGABE / PAUSE", "STUMM", "LAUTER",
    "LEISER", "MEDIENAUSWAHL", "E-MAIL", "RECHNER", "ARBEITSPLATZ", "WWW SUCHEN",
    "WWW STARTSEITE", "WWW ZURÜCK", "WWW VORWÄRTS", "WWW STOPP", "WWW NEU LADEN",
    "WWW FAVORITEN", "TASTE", "MAKRO", "FARBE", "ZURÜCKSETZEN", "ABBRECHEN", "SPIELMODUS",
    "LÖSCHEN", "AUSSCHNEIDEN", "EINFÜGEN", "KOPIEREN", "LADEN", "SPEICHERN", "SENSOR",
    "LED BEIM EINSCHALTEN", "FUNKELN", "GLEITEN", "FINGERSPUR", "VERTIKAL KIPPEN", "JO-JO",
    "FEUERTASTE", "DREIFACHKLICK", "DPI-WECHSEL", "NORMAL ABSPIELEN", "MAL",
    "IMMER WIEDERHOLEN", "WIEDERHOLEN BEI DRUCK", "ABFRAGERATE", "ZEIGERTEMPO",
    "SCROLLTEMPO VERTIKAL", "DOPPELKLICKTEMPO", "DPI-STUFE", "DPI-ANZEIGE-LED", "STANDARD",
    "ÜBERNEHMEN", "SCROLLRICHTUNG TAUSCHEN", "NACH OBEN SCROLLEN", "NACH UNTEN SCROLLEN",
    "LED-STEUERUNG", "UMBENENNEN", "ALLES ZURÜCKSETZEN", "ALLES SPEICHERN",
]

FRENCH = [
    "OPTIONS", "BOUCLE", "VITESSE", "LUMINOSITÉ", "DIRECTION", "PEINTURE", "EFFETS",
    "PERSONNALISÉ 1", "PERSONNALISÉ 2", "PERSONNALISÉ 3", "PERSONNALISÉ 4", "PERSONNALISÉ 5",
    "STATIQUE", "RESPIRATION", "VAGUE", "RÉACTIF SOMBRE", "DÉFILEMENT", "ONDULATION",
    "RÉACTIF CLAIR", "NÉON", "DÉFILEMENT COLORÉ", "PLUIE", "DÉFILEMENT CIRCULAIRE",
    "PROJECTEUR", "ROTATION", "THÈME", "SON", "ANIMATIONS", "LANGUE", "FOND", "ACTIVÉ",
    "DÉSACTIVÉ", "TEXTE", "TAILLE", "COULEUR", "LUMINOSITÉ", "NORMALE", "GRANDE", "THÈME 1",
    "THÈME 2", "THÈME 3", "THÈME 4", "THÈME 5", "MACRO", "ACTION", "CLAVIER", "SOURIS",
    "MÉDIA", "COMBINAISON", "MACRO", "GAUCHE", "DROITE", "MILIEU", "B4", "B5",
    "PISTE SUIVANTE", "PISTE PRÉCÉDENTE", "ARRÊT", "LECTURE / PAUSE", "MUET", "VOLUME PLUS",
    "VOLUME MOINS", "SÉLECTION MÉDIA", "COURRIER", "CALCULATRICE", "POSTE DE TRAVAIL",
    "WWW RECHERCHE", "WWW ACCUEIL", "WWW PRÉCÉDENT", "WWW SUIVANT", "WWW ARRÊT",
    "WWW ACTUALISER", "WWW FAVORIS", "TOUCHE", "MACRO", "COULEUR", "RÉINITIALISER", "ANNULER",
    "MODE JEU", "SUPPRIMER", "COUPER", "COLLER", "COPIER", "CHARGER", "ENREGISTRER",
    "CAPTEUR", "LED À L'ALLUMAGE", "SCINTILLEMENT", "GLISSEMENT", "SUIVI DU DOIGT",
    "BASCULE VERTICALE", "YOYO", "TOUCHE DE TIR", "TRIPLE CLIC", "CHANGEMENT DPI",
    "LECTURE NORMALE", "FOIS", "RÉPÉTER TOUJOURS", "RÉPÉTER À L'APPUI",
    "TAUX D'INTERROGATION", "VITESSE DU CURSEUR", "VITESSE DE DÉFILEMENT VERTICAL",
    "VITESSE DU DOUBLE CLIC", "NIVEAU DPI", "LED INDICATEUR DPI", "PAR DÉFAUT", "APPLIQUER",
    "INVERSER LE DÉFILEMENT", "DÉFILER VERS LE HAUT", "DÉFILER VERS LE BAS", "CONTRÔLE LED",
    "RENOMMER", "TOUT RÉINITIALISER", "TOUT ENREGISTRER",
]

CHINESE_SIMPLIFIED = [
    "选项", "循环", "速度", "亮度", "方向", "绘图", "特效",
    "自定义 1", "自定义 2", "自定义 3", "自定义 4", "自定义 5",
    "静态", "呼吸", "波浪", "感应渐暗", "跑马灯", "涟漪",
    "感应渐亮", "霓虹", "彩色跑马灯", "雨滴", "环形跑马灯",
    "聚光灯", "旋转", "皮肤", "声音", "动画", "语言", "背景", "开",
    "关", "文字", "大小", "颜色", "亮度", "正常", "较大", "皮肤 1",
    "皮肤 2", "皮肤 3", "皮肤 4", "皮肤 5", "宏", "动作", "键盘", "鼠标",
    "多媒体", "组合键", "宏", "左键", "右键", "中键", "B4", "B5",
    "下一曲", "上一曲", "停止", "播放 / 暂停", "静音", "音量加",
    "音量减", "媒体选择", "邮件", "计算器", "我的电脑", "网页搜索",
    "网页主页", "网页后退", "网页前进", "网页停止", "网页刷新",
    "网页收藏夹", "按键", "宏", "灯光", "重置", "取消", "游戏模式",
    "删除", "剪切", "粘贴", "复制", "导入", "导出", "传感器",
    "开机灯效", "闪烁", "滑动", "指尖流动", "垂直翻转", "溜溜球",
    "连发键", "三连击", "DPI 切换", "正常播放", "次",
    "一直重复", "按下时重复", "回报率", "指针速度",
    "垂直滚动速度", "双击速度", "DPI 档位", "DPI 指示灯", "默认",
    "应用", "滚轮反转", "向上滚动", "向下滚动",
    "灯光控制", "重命名", "全部重置", "全部保存",
]

CHINESE_TRADITIONAL = [
    "選項", "循環", "速度", "亮度", "方向", "繪圖", "特效",
    "自訂 1", "自訂 2", "自訂 3", "自訂 4", "自訂 5",
    "靜態", "呼吸", "波浪", "感應漸暗", "跑馬燈", "漣漪",
    "感應漸亮", "霓虹", "彩色跑馬燈", "雨滴", "環形跑馬燈",
    "聚光燈", "旋轉", "外觀", "聲音", "動畫", "語言", "背景", "開",
    "關", "文字", "大小", "顏色", "亮度", "正常", "較大", "外觀 1",
    "外觀 2", "外觀 3", "外觀 4", "外觀 5", "巨集", "動作", "鍵盤", "滑鼠",
    "多媒體", "組合鍵", "巨集", "左鍵", "右鍵", "中鍵", "B4", "B5",
    "下一首", "上一首", "停止", "播放 / 暫停", "靜音", "音量增加",
    "音量減少", "媒體選擇", "郵件", "小算盤", "我的電腦", "網頁搜尋",
    "網頁首頁", "網頁上一頁", "網頁下一頁", "網頁停止", "網頁重新整理",
    "網頁我的最愛", "按鍵", "巨集", "燈光", "重設", "取消", "遊戲模式",
    "刪除", "剪下", "貼上", "複製", "匯入", "匯出", "感應器",
    "開機燈效", "閃爍", "滑動", "指尖流動", "垂直翻轉", "溜溜球",
    "連發鍵", "三連擊", "DPI 切換", "正常播放", "次",
    "一直重複", "按下時重複", "回報率", "指標速度",
    "垂直捲動速度", "按兩下速度", "DPI 段位", "DPI 指示燈", "預設",
    "套用", "滾輪反轉", "向上捲動", "向下捲動",
    "燈光控制", "重新命名", "全部重設", "全部儲存",
]

# msg/0, msg/1: a macro too long for the keyboard; msg/2, msg/3: a background picture that
# cannot be opened (its path is appended to msg/3).
# [keyboard]: the keyboard's state in the window's frame: connected (%1 is the firmware
# version), absent, and found but not accessible (the udev rule is missing).
LANGUAGES = [
    ("031000", "Arial", ENGLISH, [
        "MACRO TOO LONG",
        "This macro is too long for a macro slot of the keyboard. Remove some actions and assign it again.",
        "PICTURE NOT OPENED",
        "This picture cannot be opened: ",
    ], [
        "KEYBOARD CONNECTED · FIRMWARE %1",
        "NO KEYBOARD CONNECTED · SETTINGS ARE STORED, NOT SENT",
        "KEYBOARD FOUND BUT NOT ACCESSIBLE · INSTALL THE UDEV RULE (SUDO CMAKE --INSTALL), "
        "THEN RE-PLUG THE KEYBOARD OR RUN SUDO UDEVADM TRIGGER",
    ]),
    ("042000", "Arial", GERMAN, [
        "MAKRO ZU LANG",
        "Dieses Makro ist zu lang für einen Makrospeicher der Tastatur. Entfernen Sie einige Aktionen und weisen Sie es erneut zu.",
        "BILD NICHT GEÖFFNET",
        "Dieses Bild kann nicht geöffnet werden: ",
    ], [
        "TASTATUR VERBUNDEN · FIRMWARE %1",
        "KEINE TASTATUR VERBUNDEN · EINSTELLUNGEN WERDEN NUR GESPEICHERT, NICHT GESENDET",
        "TASTATUR GEFUNDEN, ABER NICHT ZUGÄNGLICH · UDEV-REGEL INSTALLIEREN (SUDO CMAKE --INSTALL), "
        "DANN TASTATUR NEU ANSTECKEN ODER SUDO UDEVADM TRIGGER AUSFÜHREN",
    ]),
    ("037000", "Arial", FRENCH, [
        "MACRO TROP LONGUE",
        "Cette macro est trop longue pour un emplacement de macro du clavier. Supprimez quelques actions et attribuez-la de nouveau.",
        "IMAGE NON OUVERTE",
        "Impossible d'ouvrir cette image : ",
    ], [
        "CLAVIER CONNECTÉ · MICROLOGICIEL %1",
        "AUCUN CLAVIER CONNECTÉ · LES RÉGLAGES SONT ENREGISTRÉS, PAS ENVOYÉS",
        "CLAVIER TROUVÉ MAIS INACCESSIBLE · INSTALLEZ LA RÈGLE UDEV (SUDO CMAKE --INSTALL), "
        "PUIS REBRANCHEZ LE CLAVIER OU LANCEZ SUDO UDEVADM TRIGGER",
    ]),
    ("025044", "Noto Sans CJK SC", CHINESE_SIMPLIFIED, [
        "宏过长",
        "此宏超出键盘宏存储空间，请删除部分动作后重新指定。",
        "无法打开图片",
        "无法打开此图片：",
    ], [
        "键盘已连接 · 固件 %1",
        "未连接键盘 · 设置仅保存，不会发送",
        "已找到键盘但无法访问 · 请安装 udev 规则（sudo cmake --install），然后重新插拔键盘或运行 sudo udevadm trigger",
    ]),
    ("025208", "Noto Sans CJK TC", CHINESE_TRADITIONAL, [
        "巨集過長",
        "此巨集超出鍵盤巨集儲存空間，請刪除部分動作後重新指定。",
        "無法開啟圖片",
        "無法開啟此圖片：",
    ], [
        "鍵盤已連線 · 韌體 %1",
        "未連線鍵盤 · 設定僅儲存，不會傳送",
        "已找到鍵盤但無法存取 · 請安裝 udev 規則（sudo cmake --install），然後重新插拔鍵盤或執行 sudo udevadm trigger",
    ]),
]

# [capture] unavailable: the macro page's notice when no key typed on the desktop can reach
# the program (recording and the key field then get nothing).
CAPTURE_UNAVAILABLE = {
    "031000": "NO KEY CAPTURE ON THIS DESKTOP: RECORDING AND THE KEY FIELD GET NO KEYS. "
              "MEMBERS OF THE GROUP input CAN RECORD (LOG IN AGAIN AFTER JOINING IT).",
    "042000": "KEINE TASTENERFASSUNG AUF DIESEM DESKTOP: AUFNAHME UND TASTENFELD ERHALTEN KEINE TASTEN. "
              "MITGLIEDER DER GRUPPE input KÖNNEN AUFNEHMEN (NACH DEM BEITRITT NEU ANMELDEN).",
    "037000": "AUCUNE CAPTURE DES TOUCHES SUR CE BUREAU : L'ENREGISTREMENT ET LE CHAMP DE TOUCHE "
              "NE REÇOIVENT RIEN. LES MEMBRES DU GROUPE input PEUVENT ENREGISTRER "
              "(RECONNECTEZ-VOUS APRÈS L'AVOIR REJOINT).",
    "025044": "此桌面无法捕获按键：录制和按键框收不到任何按键。input 组的成员可以录制（加入该组后请重新登录）。",
    "025208": "此桌面無法擷取按鍵：錄製和按鍵欄收不到任何按鍵。input 群組的成員可以錄製（加入該群組後請重新登入）。",
}


def utf16_length(text):
    return len(text.encode("utf-16-le")) // 2


def check_code(strings):
    total = sum(utf16_length(s) for s in strings)
    numbers = ((total + 74) & 0xFF, (total - 69) & 0xFF, (70 * total) & 0xFF, (total // 70) & 0xFF)
    return "".join(str(n) for n in numbers)


def quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def write(path, family, strings, messages, keyboard):
    assert len(strings) == 114 and len(messages) == 4 and len(keyboard) == 3
    lines = ["[font]", "family=" + quoted(family), "total=%d" % len(strings),
             "cs=" + check_code(strings), "", "[strings]"]
    lines += ["%d=%s" % (k, quoted(s)) for k, s in enumerate(strings, 1)]
    lines += ["", "[msg]"]
    lines += ["%d=%s" % (i, quoted(m)) for i, m in enumerate(messages)]
    lines += ["", "[keyboard]"]
    lines += ["%s=%s" % (k, quoted(t)) for k, t in zip(("connected", "absent", "noAccess"), keyboard)]
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


# A section of named texts after the others; the check code covers only [strings].
def append_section(path, name, texts):
    lines = ["", "[%s]" % name] + ["%s=%s" % (key, quoted(text)) for key, text in texts.items()]
    with open(path, "a", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "modules", "i18n")
    os.makedirs(folder, exist_ok=True)
    for code, family, strings, messages, keyboard in LANGUAGES:
        path = os.path.join(folder, "lang_%s.ini" % code)
        write(path, family, strings, messages, keyboard)
        append_section(path, "capture", {"unavailable": CAPTURE_UNAVAILABLE[code]})


if __name__ == "__main__":
    main()
