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
</context>
</TS>
