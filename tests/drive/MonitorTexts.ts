<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Texts of the ids the monitor value types 22 and 23 name, each saying its
     own id, so a test sees which id a value picked. -->
<TS version="2.1" language="en_US">
<context>
    <name>ids</name>
    <message id="15000"><source>s15000</source><translation>id 15000</translation></message>
    <message id="15001"><source>s15001</source><translation>id 15001</translation></message>
    <message id="15002"><source>s15002</source><translation>id 15002</translation></message>
    <message id="15003"><source>s15003</source><translation>id 15003</translation></message>
    <message id="15004"><source>s15004</source><translation>id 15004</translation></message>
    <message id="15005"><source>s15005</source><translation>id 15005</translation></message>
</context>
</TS>
