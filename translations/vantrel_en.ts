<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
    <context>
        <name>Vantrel</name>
        <message>
            <source>参数错误 wait: 0 到 60 秒</source>
            <translation>Invalid value for wait: 0 to 60 seconds</translation>
        </message>
        <message>
            <source>参数错误 language: zh、en 或 auto</source>
            <translation>Invalid value for language: zh, en or auto</translation>
        </message>
        <message>
            <source>无法保存设置文件(%1soft.dat 或 vantrel.ini)，设置没有改变</source>
            <translation>Cannot save the settings (%1soft.dat or vantrel.ini); nothing was changed</translation>
        </message>
        <message>
            <source>正在用浏览器引擎读取由脚本生成的页面</source>
            <translation>Reading pages built by script with the browser engine</translation>
        </message>
        <message>
            <source>浏览器引擎无法启动(%1)，只用直接读取到的内容</source>
            <translation>The browser engine could not start (%1); using only what the pages gave directly</translation>
        </message>
        <message>
            <source>未知</source>
            <translation>unknown</translation>
        </message>
        <message>
            <source>加密相册</source>
            <translation>Locked album</translation>
        </message>
        <message>
            <source>私密相册</source>
            <translation>Private album</translation>
        </message>
        <message>
            <source>好友可见</source>
            <translation>Friends only</translation>
        </message>
        <message>
            <source>无法创建下载线程，请关闭一些程序后再试。</source>
            <translation>Cannot start the download threads. Close some programs and try again.</translation>
        </message>
        <message>
            <source>这个短链接没有指向淘宝、天猫或1688的页面：</source>
            <translation>This short link does not lead to a Taobao, Tmall or 1688 page: </translation>
        </message>
        <message>
            <source>相册列表(共%1个)</source>
            <translation>Albums (%1)</translation>
        </message>
        <message>
            <source>获取相册列表已中断(网站要求登录或安全验证)，共%1个</source>
            <translation>Getting albums interrupted (the site asks you to sign in or pass a check), %1 found</translation>
        </message>
        <message>
            <source>获取相册列表已终止，共%1个</source>
            <translation>Getting albums stopped, %1 found</translation>
        </message>
        <message>
            <source>获取相册列表完成，共%1个</source>
            <translation>Albums ready, %1 found</translation>
        </message>
        <message>
            <source>无法连接到网站，请检查网络连接和代理设置后再试。
</source>
            <translation>Cannot connect to the site. Check the network connection and proxy settings, then try again.
</translation>
        </message>
        <message>
            <source>无法建立安全连接(证书无效)：</source>
            <translation>Cannot make a secure connection (the certificate is not valid): </translation>
        </message>
        <message>
            <source>这不是淘宝、天猫或1688的地址。本程序读取淘宝、天猫和1688的店铺、搜索、分类、宝贝和货源地址。</source>
            <translation>This is not a Taobao, Tmall or 1688 address. The program reads shop, search, category, item and offer addresses of Taobao, Tmall and 1688.</translation>
        </message>
        <message>
            <source>页面过大(超过64MB)，已放弃读取：
</source>
            <translation>The page is too large (over 64 MB) and was not read:
</translation>
        </message>
        <message>
            <source>宝贝不存在或已下架：
</source>
            <translation>The item does not exist or is no longer for sale:
</translation>
        </message>
        <message>
            <source>网站要求登录。请在 vantrel 的登录窗口中打开 %1 登录后再试。</source>
            <translation>The site asks you to sign in. Open %1 in the sign-in window of vantrel, sign in, then try again.</translation>
        </message>
        <message>
            <source>网站要求通过安全验证(滑块验证)。请在 vantrel 的登录窗口中打开 %1 完成验证后再试。</source>
            <translation>The site asks you to pass a security check (a slider). Open %1 in the sign-in window of vantrel, pass the check, then try again.</translation>
        </message>
        <message>
            <source>未能读取：</source>
            <translation>Could not read: </translation>
        </message>
        <message>
            <source>已下架：</source>
            <translation>No longer for sale: </translation>
        </message>
        <message>
            <source>前后缀就是在图片原来的文件名前后加上设置的字符，例如图片原名为 主图_1.jpg，前缀为空、后缀为 _com 时，保存的文件名为 主图_1_com.jpg

</source>
            <translation>The prefix and suffix are added before and after a picture's own name. For example, a picture named main_1.jpg with no prefix and the suffix _com is saved as main_1_com.jpg

</translation>
        </message>
        <message>
            <source>同样的例子，前缀再设为 www_ 时，保存的文件名为 www_主图_1_com.jpg

</source>
            <translation>In the same example, with the prefix www_ it is saved as www_main_1_com.jpg

</translation>
        </message>
        <message>
            <source>相册名那里前后缀一样
同时，支持转义字符，当前后缀中含有转义字符时，程序会将转义字符转换为转义字符所表示的字符串
</source>
            <translation>The album name's prefix and suffix work the same way.
Both may contain escapes: the program replaces each escape with the text it stands for.
</translation>
        </message>
        <message>
            <source>转义字符如下（问号为英文的问号，相册名的转义字符只支持?1,?3,?9）：
</source>
            <translation>The escapes are (a plain question mark; album names take only ?1, ?3 and ?9):
</translation>
        </message>
        <message>
            <source>?1:相册名称
?2:图片在相册中的序号
?3:相册在列表中的序号(格式为：1,2,3...)
?4:未定义
?5:未定义
?6:选中的相册数
?7:总共的相册数(选中的+未选中的)
?9:相册在列表中的序号(格式为：0001,0002,0003...)</source>
            <translation>?1: the album's name
?2: the picture's number in the album
?3: the album's number in the list (1, 2, 3...)
?4: not used
?5: not used
?6: the number of albums ticked
?7: the number of albums (ticked and not)
?9: the album's number in the list (0001, 0002, 0003...)</translation>
        </message>
        <message>
            <source>请输入一个介于 0 和 1 之间的整数。</source>
            <translation>Enter a whole number from 0 to 1.</translation>
        </message>
        <message>
            <source>参数错误: %1=%2 (%3)</source>
            <translation>Invalid value: %1=%2 (%3)</translation>
        </message>
        <message>
            <source>版本号：%1</source>
            <translation>Version: %1</translation>
        </message>
        <message>
            <source>提示</source>
            <translation>Note</translation>
        </message>
        <message>
            <source>图集文件夹是一个链接，不会写入其中：</source>
            <translation>The album folder is a link; nothing is written into it: </translation>
        </message>
        <message>
            <source>无法创建图集文件夹：</source>
            <translation>Cannot create the album folder: </translation>
        </message>
        <message>
            <source>已获取到%1张图片信息</source>
            <translation>Found %1 pictures</translation>
        </message>
        <message>
            <source>下载已中断(网站要求登录或安全验证)，已保存%1</source>
            <translation>Download interrupted (the site asks you to sign in or pass a check), saved %1</translation>
        </message>
        <message>
            <source>下载已终止，已保存%1</source>
            <translation>Download stopped, saved %1</translation>
        </message>
        <message>
            <source>下载完毕，已保存%1</source>
            <translation>Download finished, saved %1</translation>
        </message>
        <message>
            <source>，失败%1张</source>
            <translation>, %1 failed</translation>
        </message>
        <message>
            <source>有图片下载失败的图集：</source>
            <translation>Albums with failed pictures: </translation>
        </message>
        <message>
            <source>；</source>
            <translation>; </translation>
        </message>
        <message>
            <source>请先设置保存路径</source>
            <translation>Choose where to save first.</translation>
        </message>
        <message>
            <source>请检测设置的保存路径是否有误</source>
            <translation>Check the save folder: it cannot be used.</translation>
        </message>
        <message>
            <source>已开始下载图片</source>
            <translation>Downloading pictures</translation>
        </message>
        <message>
            <source>正在下载第%1/%2个图集</source>
            <translation>Downloading album %1 of %2</translation>
        </message>
        <message>
            <source>已下载%1/%2......</source>
            <translation>Downloaded %1 of %2...</translation>
        </message>
        <message>
            <source>已下载%1/%2，失败%3张</source>
            <translation>Downloaded %1 of %2, %3 failed</translation>
        </message>
        <message>
            <source>规格</source>
            <translation>option</translation>
        </message>
        <message>
            <source>获取信息出错(2),请将程序目录下的log.err文件发给作者,以便修改</source>
            <translation>Could not read the page (2). Please send the file log.err in the program folder to the author so that it can be fixed.</translation>
        </message>
        <message>
            <source>描述_</source>
            <translation>description_</translation>
        </message>
        <message>
            <source>主图_</source>
            <translation>main_</translation>
        </message>
        <message>
            <source>价格%1元_</source>
            <translation>price-%1_</translation>
        </message>
        <message>
            <source>主图_%1</source>
            <translation>main_%1</translation>
        </message>
        <message>
            <source>获取信息出错,请将程序目录下的log.err文件发给作者,以便修改</source>
            <translation>Could not read the page. Please send the file log.err in the program folder to the author so that it can be fixed.</translation>
        </message>
        <message>
            <source>
(该文件可能含有您的个人信息，例如登录名和收货地址，请先查看后再发送)</source>
            <translation>
(The file may hold personal data such as your sign-in name and delivery address: look through it before you send it.)</translation>
        </message>
        <message>
            <source>网站要求登录后才能继续读取。是否打开登录窗口？登录后关闭该窗口，程序会从中断处继续。</source>
            <translation>The site asks you to sign in before reading on. Open the sign-in window? Close it once signed in, and the program goes on where it stopped.</translation>
        </message>
        <message>
            <source>网站要求通过安全验证(滑块验证)后才能继续读取。是否打开登录窗口完成验证？完成后关闭该窗口，程序会从中断处继续。</source>
            <translation>The site asks you to pass a security check (a slider) before reading on. Open the sign-in window to pass it? Close it once done, and the program goes on where it stopped.</translation>
        </message>
        <message>
            <source>SKU</source>
            <translation>sku</translation>
        </message>
        <message>
            <source>详情</source>
            <translation>description</translation>
        </message>
        <message>
            <source>视频</source>
            <translation>video</translation>
        </message>
        <message>
            <source>主图</source>
            <translation>main</translation>
        </message>
        <message>
            <source>主图视频</source>
            <translation>main-video</translation>
        </message>
        <message>
            <source>设置文件已损坏，已改用默认设置。原文件已保存为：</source>
            <translation>The settings file is damaged; the default settings are used. The old file was kept as: </translation>
        </message>
        <message>
            <source>设置文件不是普通文件，已改用默认设置，设置不会保存：</source>
            <translation>The settings file is not a regular file; the default settings are used and settings will not be saved: </translation>
        </message>
        <message>
            <source>终止获取</source>
            <translation>Stop</translation>
        </message>
        <message>
            <source>相册列表</source>
            <translation>Albums</translation>
        </message>
        <message>
            <source>正在获取相册列表，请稍等...</source>
            <translation>Getting albums, please wait...</translation>
        </message>
        <message>
            <source>获取相册</source>
            <translation>Get albums</translation>
        </message>
        <message>
            <source>终止下载</source>
            <translation>Stop download</translation>
        </message>
        <message>
            <source>下载</source>
            <translation>Download</translation>
        </message>
        <message>
            <source>设置文件已损坏(过大)，已改用默认设置：</source>
            <translation>The settings file is damaged (too large); the default settings are used: </translation>
        </message>
        <message>
            <source>设置文件已损坏(过大)，已改用默认设置。原文件已保存为：</source>
            <translation>The settings file is damaged (too large); the default settings are used. The old file was kept as: </translation>
        </message>
        <message>
            <source>、</source>
            <translation>, </translation>
        </message>
        <message>
            <source>关于</source>
            <translation>About</translation>
        </message>
        <message>
            <source>版本号：13.02.12.1</source>
            <translation>Version: 13.02.12.1</translation>
        </message>
        <message>
            <source>静态</source>
            <translation>Static</translation>
        </message>
        <message>
            <source>确定</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>最小化</source>
            <translation>Minimize</translation>
        </message>
        <message>
            <source>关闭</source>
            <translation>Close</translation>
        </message>
        <message>
            <source>正在获取相册列表，确定退出吗？</source>
            <translation>Albums are still being read. Quit anyway?</translation>
        </message>
        <message>
            <source>正在下载，确定退出吗？</source>
            <translation>A download is running. Quit anyway?</translation>
        </message>
        <message>
            <source>确 定</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>设置</source>
            <translation>Settings</translation>
        </message>
        <message>
            <source>下载参数设置</source>
            <translation>Download settings</translation>
        </message>
        <message>
            <source>线程数(1~15)：</source>
            <translation>Threads (1-15):</translation>
        </message>
        <message>
            <source>超时(S, &gt;=10)：</source>
            <translation>Timeout (s, ≥ 10):</translation>
        </message>
        <message>
            <source>图片最小值(K)：</source>
            <translation>Min. size (KB):</translation>
        </message>
        <message>
            <source>图片最大值(K)：</source>
            <translation>Max. size (KB):</translation>
        </message>
        <message>
            <source>参数错误</source>
            <translation>Invalid value</translation>
        </message>
        <message>
            <source>文件名</source>
            <translation>File names</translation>
        </message>
        <message>
            <source>前缀</source>
            <translation>Prefix</translation>
        </message>
        <message>
            <source>描述</source>
            <translation>Title</translation>
        </message>
        <message>
            <source>序号</source>
            <translation>No.</translation>
        </message>
        <message>
            <source>网址</source>
            <translation>Address</translation>
        </message>
        <message>
            <source>后缀</source>
            <translation>Suffix</translation>
        </message>
        <message>
            <source>替换为</source>
            <translation>with</translation>
        </message>
        <message>
            <source>相册路径(相册名)</source>
            <translation>Album folder (album name)</translation>
        </message>
        <message>
            <source>相册名</source>
            <translation>Name</translation>
        </message>
        <message>
            <source>无</source>
            <translation>None</translation>
        </message>
        <message>
            <source>&lt;a&gt;前后缀说明&lt;/a&gt;</source>
            <translation>&lt;a&gt;About prefixes&lt;/a&gt;</translation>
        </message>
        <message>
            <source>相册搜索</source>
            <translation>Find albums</translation>
        </message>
        <message>
            <source>关键字:</source>
            <translation>Words:</translation>
        </message>
        <message>
            <source>区分大小写</source>
            <translation>Match case</translation>
        </message>
        <message>
            <source>全字匹配</source>
            <translation>Whole cell</translation>
        </message>
        <message>
            <source>上一个</source>
            <translation>Previous</translation>
        </message>
        <message>
            <source>下一个</source>
            <translation>Next</translation>
        </message>
        <message>
            <source>筛选</source>
            <translation>Filter</translation>
        </message>
        <message>
            <source>关键字不能为空</source>
            <translation>Enter the words to look for.</translation>
        </message>
        <message>
            <source>登录成功后手动关闭对话框</source>
            <translation>Sign in, then close this window</translation>
        </message>
        <message>
            <source>网址：</source>
            <translation>Address:</translation>
        </message>
        <message>
            <source>打开</source>
            <translation>Open</translation>
        </message>
        <message>
            <source>登录或完成验证后，点击“完成”继续</source>
            <translation>Sign in or pass the check, then click "Done" to go on</translation>
        </message>
        <message>
            <source>完成</source>
            <translation>Done</translation>
        </message>
        <message>
            <source>&lt;登录&gt;</source>
            <translation>&lt;Sign in&gt;</translation>
        </message>
        <message>
            <source>QQ空间/QQ群</source>
            <translation>QQ Zone/QQ groups</translation>
        </message>
        <message>
            <source>腾讯微博（登录时勾上下次自动登录）</source>
            <translation>Tencent Weibo (tick "sign in automatically" when signing in)</translation>
        </message>
        <message>
            <source>百度</source>
            <translation>Baidu</translation>
        </message>
        <message>
            <source>网易</source>
            <translation>NetEase</translation>
        </message>
        <message>
            <source>人人</source>
            <translation>Renren</translation>
        </message>
        <message>
            <source>又拍（下载器没弹窗提示你登录，就不要在这里登录）</source>
            <translation>Yupoo (only when the program asks you to sign in)</translation>
        </message>
        <message>
            <source>美空</source>
            <translation>Moko</translation>
        </message>
        <message>
            <source>新浪微博（登录时勾上下次自动登录）</source>
            <translation>Sina Weibo (tick "sign in automatically" when signing in)</translation>
        </message>
        <message>
            <source>淘宝（强烈建议用小号登录）</source>
            <translation>Taobao (a spare account is strongly advised)</translation>
        </message>
        <message>
            <source>虎扑</source>
            <translation>Hupu</translation>
        </message>
        <message>
            <source>自定义登录</source>
            <translation>Other site</translation>
        </message>
        <message>
            <source>&lt;设置&gt;</source>
            <translation>&lt;Settings&gt;</translation>
        </message>
        <message>
            <source>文件名设置</source>
            <translation>File names</translation>
        </message>
        <message>
            <source>只生成迅雷下载列表</source>
            <translation>Only make a Thunder download list</translation>
        </message>
        <message>
            <source>生成图片原始名文件</source>
            <translation>Write a file of the pictures' original names</translation>
        </message>
        <message>
            <source>修正图片顺序</source>
            <translation>Fix the pictures' order</translation>
        </message>
        <message>
            <source>修正图片格式</source>
            <translation>Fix the pictures' extensions</translation>
        </message>
        <message>
            <source>不下载以前下载过的图片</source>
            <translation>Skip pictures downloaded before</translation>
        </message>
        <message>
            <source>下载完成后打开保存路径</source>
            <translation>Open the save folder when done</translation>
        </message>
        <message>
            <source>只下载宝贝(商品)主图</source>
            <translation>Main pictures of items only</translation>
        </message>
        <message>
            <source>只下载宝贝(商品)描述里的图片</source>
            <translation>Description pictures of items only</translation>
        </message>
        <message>
            <source>又拍相册下载大图（不勾选为下载原图，下载原图速度更慢）</source>
            <translation>Yupoo: large pictures (unticked: originals, which are slower)</translation>
        </message>
        <message>
            <source>&lt;导入/导出&gt;</source>
            <translation>&lt;Import/Export&gt;</translation>
        </message>
        <message>
            <source>导入下载文件并开始下载</source>
            <translation>Import a download file and download</translation>
        </message>
        <message>
            <source>导出下载文件</source>
            <translation>Export a download file</translation>
        </message>
        <message>
            <source>导出迅雷下载列表</source>
            <translation>Export a Thunder download list</translation>
        </message>
        <message>
            <source>&lt;辅助功能&gt;</source>
            <translation>&lt;Tools&gt;</translation>
        </message>
        <message>
            <source>文件处理</source>
            <translation>File tools</translation>
        </message>
        <message>
            <source>用浏览器读取页面</source>
            <translation>Read pages with the browser</translation>
        </message>
        <message>
            <source>页面间隔…</source>
            <translation>Pause between pages…</translation>
        </message>
        <message>
            <source>下载SKU图</source>
            <translation>Download option (SKU) pictures</translation>
        </message>
        <message>
            <source>下载主图视频</source>
            <translation>Download the main video</translation>
        </message>
        <message>
            <source>按类型分文件夹</source>
            <translation>A folder for each kind</translation>
        </message>
        <message>
            <source>转为JPG</source>
            <translation>Convert to JPG</translation>
        </message>
        <message>
            <source>&lt;帮助&gt;</source>
            <translation>&lt;Help&gt;</translation>
        </message>
        <message>
            <source>使用说明</source>
            <translation>How to use</translation>
        </message>
        <message>
            <source>软件咨询</source>
            <translation>Questions</translation>
        </message>
        <message>
            <source>问题反馈</source>
            <translation>Report a problem</translation>
        </message>
        <message>
            <source>版本信息</source>
            <translation>About Vantrel</translation>
        </message>
        <message>
            <source>Vantrel 图片批量下载</source>
            <translation>Vantrel Picture Downloader</translation>
        </message>
        <message>
            <source>已完成%1/%2个图集</source>
            <translation>%1 of %2 albums done</translation>
        </message>
        <message>
            <source>第%1/%2个图集</source>
            <translation>Album %1 of %2</translation>
        </message>
        <message>
            <source>请选择文件保存目录：</source>
            <translation>Choose the folder to save into:</translation>
        </message>
        <message>
            <source>跟随系统</source>
            <translation>As the system</translation>
        </message>
        <message>
            <source>界面语言(下次启动时生效)：</source>
            <translation>Interface language (from the next start):</translation>
        </message>
        <message>
            <source>无法保存设置文件 vantrel.ini</source>
            <translation>Cannot save the settings file vantrel.ini</translation>
        </message>
        <message>
            <source>界面语言将在下次启动程序时改变。</source>
            <translation>The interface language changes when the program starts next time.</translation>
        </message>
        <message>
            <source>页面间隔</source>
            <translation>Pause between pages</translation>
        </message>
        <message>
            <source>读取两个页面之间暂停的秒数(0-60，每次随机增减一半)：</source>
            <translation>Seconds to pause between two pages (0-60, varied at random by up to half):</translation>
        </message>
        <message>
            <source>保存路径:</source>
            <translation>Save to:</translation>
        </message>
        <message>
            <source>&lt;a&gt;导出&lt;/a&gt;</source>
            <translation>&lt;a&gt;Export&lt;/a&gt;</translation>
        </message>
        <message>
            <source>&lt;a&gt;筛选&lt;/a&gt;</source>
            <translation>&lt;a&gt;Filter&lt;/a&gt;</translation>
        </message>
        <message>
            <source>&lt;a&gt;查找&lt;/a&gt;</source>
            <translation>&lt;a&gt;Find&lt;/a&gt;</translation>
        </message>
        <message>
            <source>预览图</source>
            <translation>Thumbnails</translation>
        </message>
        <message>
            <source>全选</source>
            <translation>Select all</translation>
        </message>
        <message>
            <source>&lt;a&gt;好评&lt;/a&gt;</source>
            <translation>&lt;a&gt;Reviews&lt;/a&gt;</translation>
        </message>
        <message>
            <source>&lt;a&gt;程序有更新&lt;/a&gt;</source>
            <translation>&lt;a&gt;Update available&lt;/a&gt;</translation>
        </message>
        <message>
            <source>&lt;a&gt;联系作者：vantrel.example&lt;/a&gt;</source>
            <translation>&lt;a&gt;Contact: vantrel.example&lt;/a&gt;</translation>
        </message>
        <message>
            <source>名称</source>
            <translation>Name</translation>
        </message>
        <message>
            <source>数量</source>
            <translation>Pictures</translation>
        </message>
        <message>
            <source>备注</source>
            <translation>Note</translation>
        </message>
        <message>
            <source>销量</source>
            <translation>Sales</translation>
        </message>
        <message>
            <source>模式转换未完成,是否中断?</source>
            <translation>The view is still changing. Stop it?</translation>
        </message>
        <message>
            <source>相册列表(显示%1个/共%2个，已选%3个)</source>
            <translation>Albums (%1 shown of %2, %3 ticked)</translation>
        </message>
        <message>
            <source>相册列表(共%1个，已选%2个)</source>
            <translation>Albums (%1, %2 ticked)</translation>
        </message>
        <message>
            <source>&lt;a&gt;好评↓&lt;/a&gt;</source>
            <translation>&lt;a&gt;Reviews↓&lt;/a&gt;</translation>
        </message>
        <message>
            <source>&lt;a&gt;好评↑&lt;/a&gt;</source>
            <translation>&lt;a&gt;Reviews↑&lt;/a&gt;</translation>
        </message>
        <message>
            <source>导出后，自行调整列宽(*.csv)</source>
            <translation>CSV file, adjust the column widths after export (*.csv)</translation>
        </message>
        <message>
            <source>无法在浏览器中打开这个地址，可以复制后自行打开：
</source>
            <translation>This address cannot be opened in a browser. You can copy it and open it yourself:
</translation>
        </message>
        <message>
            <source>保存到 %1</source>
            <translation>Saving to %1</translation>
        </message>
        <message>
            <source>无法写入 %1</source>
            <translation>Cannot write %1</translation>
        </message>
        <message>
            <source>QQ相册</source>
            <translation>QQ Albums</translation>
        </message>
        <message>
            <source>百度相册</source>
            <translation>Baidu Albums</translation>
        </message>
        <message>
            <source>网易相册</source>
            <translation>NetEase Albums</translation>
        </message>
        <message>
            <source>人人相册</source>
            <translation>Renren Albums</translation>
        </message>
        <message>
            <source>新浪微博</source>
            <translation>Sina Weibo</translation>
        </message>
        <message>
            <source>56相册</source>
            <translation>56 Albums</translation>
        </message>
        <message>
            <source>POCO相册</source>
            <translation>POCO Albums</translation>
        </message>
        <message>
            <source>又拍相册</source>
            <translation>Yupoo Albums</translation>
        </message>
        <message>
            <source>51相册</source>
            <translation>51 Albums</translation>
        </message>
        <message>
            <source>中关村在线</source>
            <translation>ZOL</translation>
        </message>
        <message>
            <source>电脑之家</source>
            <translation>PCHome</translation>
        </message>
        <message>
            <source>淘宝/天猫/1688</source>
            <translation>Taobao/Tmall/1688</translation>
        </message>
        <message>
            <source>宝宝树</source>
            <translation>Babytree</translation>
        </message>
        <message>
            <source>太平洋电脑</source>
            <translation>PConline</translation>
        </message>
        <message>
            <source>京东</source>
            <translation>JD</translation>
        </message>
        <message>
            <source>花瓣</source>
            <translation>Huaban</translation>
        </message>
        <message>
            <source>乐乎</source>
            <translation>Lofter</translation>
        </message>
        <message>
            <source>其它1</source>
            <translation>Other 1</translation>
        </message>
        <message>
            <source>其它2</source>
            <translation>Other 2</translation>
        </message>
        <message>
            <source>其它3</source>
            <translation>Other 3</translation>
        </message>
        <message>
            <source>QQ空间相册</source>
            <translation>QQ Zone albums</translation>
        </message>
        <message>
            <source>QQ群相册</source>
            <translation>QQ group albums</translation>
        </message>
        <message>
            <source>腾讯微博相册</source>
            <translation>Tencent Weibo albums</translation>
        </message>
        <message numerus="yes">
            <source>%n张</source>
            <translation>
                <numerusform>%n picture</numerusform>
                <numerusform>%n pictures</numerusform>
            </translation>
        </message>
        <message>
            <source>%1、%2</source>
            <translation>%1 and %2</translation>
        </message>
        <message numerus="yes">
            <source>%n张图片</source>
            <translation>
                <numerusform>%n picture</numerusform>
                <numerusform>%n pictures</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n个视频</source>
            <translation>
                <numerusform>%n video</numerusform>
                <numerusform>%n videos</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>，%n个页面无法读取</source>
            <translation>
                <numerusform>, %n page could not be read</numerusform>
                <numerusform>, %n pages could not be read</numerusform>
            </translation>
        </message>
        <message>
            <source>设置</source>
            <comment>choose the save folder</comment>
            <translation>Browse…</translation>
        </message>
    </context>
</TS>
