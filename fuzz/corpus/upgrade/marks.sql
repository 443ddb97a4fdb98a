%dir%Dir%dIR
showmessage

