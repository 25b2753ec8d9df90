<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
    <context>
        <name>Vantrel</name>
        <message>
            <source>温馨提示：粘贴店铺、搜索、类目或宝贝地址，点击“获取相册”即可批量下载宝贝主图。</source>
            <translation>Tip: paste a shop, search, category or item address and click "Get albums" to download the items' pictures in bulk.</translation>
        </message>
        <message>
            <source>Vantrel 图片批量下载
正在启动，请稍候……
按 Esc 键可放弃启动。</source>
            <translation>Vantrel Picture Downloader
Starting, please wait...
Press Esc to cancel.</translation>
        </message>
        <message>
            <source>本软件仅供学习交流，请勿用于商业用途。</source>
            <translation>This program is for learning and personal use only, not for commercial use.</translation>
        </message>
        <message>
            <source>发现新版本！点击“确定”后将打开新版本的下载页面，本程序随后退出。</source>
            <translation>A new version is out! Click "OK" to open its download page; this program then quits.</translation>
        </message>
        <message>
            <source>公告：当前已是最新版本，感谢您的使用！</source>
            <translation>Notice: this is the latest version. Thank you for using it!</translation>
        </message>
        <message>
            <source>请先在地址栏中输入或粘贴店铺、搜索、类目或宝贝的网址。</source>
            <translation>Type or paste a shop, search, category or item address into the address box first.</translation>
        </message>
        <message>
            <source>这不是一个网址，请输入店铺、搜索、分类、宝贝或货源地址(开头的 http:// 或 https:// 可以省略)。</source>
            <translation>This is not an address. Enter a shop, search, category, item or offer address (the leading http:// or https:// may be left out).</translation>
        </message>
        <message>
            <source>没有获取到任何宝贝，请检查地址是否正确，或者登录淘宝后再试。</source>
            <translation>No items were found. Check the address, or sign in to Taobao and try again.</translation>
        </message>
        <message>
            <source>没有找到公司名称，页面可能已改版，请将地址发给作者。</source>
            <translation>The company name was not found; the page may have changed. Please send the address to the author.</translation>
        </message>
        <message>
            <source>请先在相册列表中勾选要下载的宝贝（单击即可勾选），再点击“下载”。</source>
            <translation>First tick the items to download in the album list (a click ticks one), then click "Download".</translation>
        </message>
    </context>
</TS>
