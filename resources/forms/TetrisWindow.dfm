object TetrisWindow: TTetrisWindow
  Left = 0
  Top = 0
  BorderStyle = bsNone
  Caption = 'Simple tetris'
  ClientWidth = 242
  ClientHeight = 357
  Color = 15067625
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Color = clBlack
  Icon = 'TetrisIcon'
  KeyPreview = True
  Position = poDefault
  Visible = True
  Tag = 107
  OnClose = FormClose
  OnCreate = FormCreate
  OnKeyDown = FormKeyDown
  OnPaint = FormPaint
  object SpeedButton5: TSpeedButton
    Left = 10
    Top = 52
    Width = 62
    Height = 20
    Caption = '&Start'
    NumGlyphs = 2
    Hint = 'Start game'
    ParentShowHint = False
    ShowHint = True
    OnClick = SpeedButton5Click
  end
  object SpeedButton6: TSpeedButton
    Left = 9
    Top = 75
    Width = 62
    Height = 21
    Caption = '&Pause'
    NumGlyphs = 2
    Hint = 'Pause game'
    ParentShowHint = False
    ShowHint = True
    Enabled = False
    OnClick = SpeedButton6Click
  end
  object SpeedButton7: TSpeedButton
    Left = 9
    Top = 98
    Width = 62
    Height = 20
    Caption = '&Reset'
    NumGlyphs = 2
    Hint = 'Reset game'
    ParentShowHint = False
    ShowHint = True
    Enabled = False
    OnClick = SpeedButton7Click
  end
  object Bevel4: TBevel
    Left = 9
    Top = 121
    Width = 62
    Height = 30
  end
  object SpeedButton1: TSpeedButton
    Left = 10
    Top = 156
    Width = 21
    Height = 21
    Glyph = 'SpeedLeft'
    NumGlyphs = 2
    Hint = 'Move left'
    ParentShowHint = False
    ShowHint = True
    Enabled = False
    OnClick = SpeedButton1Click
  end
  object SpeedButton2: TSpeedButton
    Left = 31
    Top = 156
    Width = 21
    Height = 21
    Glyph = 'SpeedRotate'
    NumGlyphs = 2
    Hint = 'Rotate'
    ParentShowHint = False
    ShowHint = True
    Enabled = False
    OnClick = SpeedButton2Click
  end
  object SpeedButton3: TSpeedButton
    Left = 52
    Top = 156
    Width = 21
    Height = 21
    Glyph = 'SpeedRight'
    NumGlyphs = 2
    Hint = 'Move right'
    ParentShowHint = False
    ShowHint = True
    Enabled = False
    OnClick = SpeedButton3Click
  end
  object SpeedButton4: TSpeedButton
    Left = 31
    Top = 178
    Width = 21
    Height = 21
    Glyph = 'SpeedDown'
    NumGlyphs = 2
    Hint = 'Put'
    ParentShowHint = False
    ShowHint = True
    Enabled = False
    OnClick = SpeedButton4Click
  end
  object Label1: TLabel
    Left = 10
    Top = 201
    Width = 26
    Height = 13
    Caption = 'Level'
  end
  object Bevel1: TBevel
    Left = 9
    Top = 215
    Width = 62
    Height = 18
  end
  object Label3: TLabel
    Left = 12
    Top = 217
    Width = 12
    Height = 13
    Caption = '99'
  end
  object Label2: TLabel
    Left = 10
    Top = 235
    Width = 28
    Height = 13
    Caption = 'Score'
  end
  object Bevel2: TBevel
    Left = 9
    Top = 250
    Width = 62
    Height = 17
  end
  object Label4: TLabel
    Left = 12
    Top = 252
    Width = 30
    Height = 13
    Caption = '99999'
  end
  object SpeedButton8: TSpeedButton
    Left = 8
    Top = 278
    Width = 62
    Height = 21
    Caption = '&Close'
    NumGlyphs = 2
    Hint = 'Exit program'
    ParentShowHint = False
    ShowHint = True
    Visible = False
    OnClick = SpeedButton8Click
  end
  object Bevel3a: TBevel
    Left = 80
    Top = 5
    Width = 115
    Height = 264
    Visible = False
  end
  object Panel7: TPanel
    Left = 0
    Top = 0
    Width = 242
    Height = 1
    Align = alTop
    BevelOuter = bvNone
    Caption = ' '
    Color = clGray
  end
  object Panel1: TPanel
    Left = 0
    Top = 356
    Width = 242
    Height = 1
    Align = alBottom
    BevelOuter = bvNone
    Caption = ' '
    Color = clGray
  end
  object Panel2: TPanel
    Left = 0
    Top = 1
    Width = 1
    Height = 355
    Align = alLeft
    BevelOuter = bvNone
    Caption = ' '
    Color = clGray
  end
  object Panel3: TPanel
    Left = 241
    Top = 1
    Width = 1
    Height = 355
    Align = alRight
    BevelOuter = bvNone
    Caption = ' '
    Color = clGray
  end
  object Timer1: TTimer
    Enabled = False
    Interval = 100
    OnTimer = Timer1Timer
  end
end
