object F: TForm
  Caption = 'a'#13'b'
  object P: TPanel
    Align = alClient
    Font.Style = [fsBold]
  end
end
