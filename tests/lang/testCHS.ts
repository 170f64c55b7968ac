<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- A Chinese pack for tests: string 65000 switches the program's own texts to Chinese. -->
<TS version="2.1" language="zh_CN">
<context>
    <name></name>
    <message id="65000"><source>CHS</source><translation>CHS</translation></message>
    <message id="57344"><source>Quillmark</source><translation>Quillmark 伺服调试软件</translation></message>
    <message id="57345"><source>Ready</source><translation>就绪</translation></message>
    <message id="D30727"><source>Select Groups</source><translation>选择组</translation></message>
    <message id="D30727.2557"><source>&amp;All groups</source><translation>全部组(&amp;A)</translation></message>
    <message id="14701"><source>electronic gear ratio</source><translation>电子齿轮比</translation></message>
    <message id="14702"><source>second electronic gear ratio</source><translation>第二电子齿轮比</translation></message>
    <message id="15380"><source>The value is not a number or lies outside the allowed range.</source><translation>数值无效或超出允许范围。</translation></message>
    <message id="15434"><source>&amp;Value:</source><translation>数值(&amp;V):</translation></message>
    <message id="15435"><source>Enter a Value</source><translation>输入数值</translation></message>
    <message id="D10223"><source>Set the %s</source><translation>设定%s</translation></message>
    <message id="D10223.1"><source>OK</source><translation>确定</translation></message>
    <message id="D10223.2"><source>Cancel</source><translation>取消</translation></message>
    <message id="D10223.11010"><source>Enter the %s as a numerator and a denominator of 1 to 9999.</source><translation>请输入%s的分子和分母（1～9999）。</translation></message>
    <message id="D10223.11908"><source>&amp;Numerator:</source><translation>分子(&amp;N):</translation></message>
    <message id="D10223.11909"><source>&amp;Denominator:</source><translation>分母(&amp;D):</translation></message>
    <message id="D10224"><source>Enter a Value</source><translation>输入数值</translation></message>
    <message id="D10224.1"><source>OK</source><translation>确定</translation></message>
    <message id="D10224.2"><source>Cancel</source><translation>取消</translation></message>
    <message id="D10224.11010"><source>&amp;Value:</source><translation>数值(&amp;V):</translation></message>
    <message id="14208"><source>(unnamed set)</source><translation>(未命名参数组)</translation></message>
    <message id="14819"><source>Parameter</source><translation>参数</translation></message>
    <message id="15383"><source>Compare Parameters</source><translation>比较参数</translation></message>
    <message id="15384"><source>Comparing the parameters...</source><translation>正在比较参数...</translation></message>
    <message id="15390"><source>%s  &lt;-&gt;  %s</source><translation>%s  &lt;-&gt;  %s</translation></message>
    <message id="15391"><source>This set</source><translation>本参数组</translation></message>
    <message id="15392"><source>Other set</source><translation>比较对象</translation></message>
    <message id="15469"><source>%d parameters differ.</source><translation>共有 %d 个参数不同。</translation></message>
    <message id="D10153"><source>Compare Result</source><translation>比较结果</translation></message>
    <message id="D10153.10004"><source>Compare &amp;again</source><translation>再次比较(&amp;A)</translation></message>
</context>
</TS>
