object SlideWindow: TSlideWindow
  Left = 0
  Top = 0
  BorderStyle = bsNone
  Caption = 'Slide Puzzle'
  ClientWidth = 262
  ClientHeight = 302
  Color = clGray
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Color = clWindowText
  PopupMenu = PopupMenu1
  Visible = True
  OnCreate = FormCreate
  OnShow = FormShow
  OnResize = FormResize
  OnClose = FormClose
  OnDestroy = FormDestroy
  object Panel7: TPanel
    Left = 0
    Top = 0
    Width = 262
    Height = 1
    Align = alTop
    BevelOuter = bvNone
    Caption = ' '
    ParentColor = True
  end
  object Panel5: TPanel
    Left = 0
    Top = 301
    Width = 262
    Height = 1
    Align = alBottom
    BevelOuter = bvNone
    Caption = ' '
    ParentColor = True
  end
  object Panel1: TPanel
    Left = 0
    Top = 1
    Width = 1
    Height = 300
    Align = alLeft
    BevelOuter = bvNone
    Caption = ' '
    ParentColor = True
  end
  object Panel4: TPanel
    Left = 261
    Top = 1
    Width = 1
    Height = 300
    Align = alRight
    BevelOuter = bvNone
    Caption = ' '
    ParentColor = True
  end
  object PnlMain: TPanel
    Left = 1
    Top = 1
    Width = 260
    Height = 300
    Align = alClient
    BevelOuter = bvNone
    Caption = ' '
    Color = 15067625
      object Panel6: TPanel
        Left = 0
        Top = 0
        Width = 260
        Height = 52
        Align = alTop
        BevelOuter = bvNone
        Caption = ' '
        ParentColor = True
        object Panel9: TPanel
          Left = 0
          Top = 0
          Width = 260
          Height = 10
          Align = alTop
          BevelOuter = bvNone
          Caption = ' '
          ParentColor = True
        end
        object Panel12: TPanel
          Left = 0
          Top = 42
          Width = 260
          Height = 10
          Align = alBottom
          BevelOuter = bvNone
          Caption = ' '
          ParentColor = True
        end
        object Panel18: TPanel
          Left = 0
          Top = 10
          Width = 10
          Height = 32
          Align = alLeft
          BevelOuter = bvNone
          Caption = ' '
          ParentColor = True
        end
        object Panel15: TPanel
          Left = 250
          Top = 10
          Width = 10
          Height = 32
          Align = alRight
          BevelOuter = bvNone
          Caption = ' '
          ParentColor = True
        end
        object Panel8: TPanel
          Left = 10
          Top = 10
          Width = 240
          Height = 32
          Align = alClient
          BevelOuter = bvNone
          Caption = ' '
          ParentColor = True
          object Panel14: TPanel
            Left = 0
            Top = 0
            Width = 240
            Height = 1
            Align = alTop
            Caption = ' '
            Color = clBlack
          end
          object Panel19: TPanel
            Left = 0
            Top = 31
            Width = 240
            Height = 1
            Align = alBottom
            Caption = ' '
            Color = clBlack
          end
          object Panel20: TPanel
            Left = 0
            Top = 1
            Width = 1
            Height = 30
            Align = alLeft
            Caption = ' '
            Color = clBlack
          end
          object ImgStart: TImage
            Left = 1
            Top = 1
            Width = 80
            Height = 30
            Align = alLeft
            AutoSize = True
            Stretch = True
            OnClick = ScrambleBtnClick
            OnMouseDown = ImgStartMouseDown
            OnMouseUp = ImgStartMouseUp
          end
          object ImgOptions: TImage
            Left = 81
            Top = 1
            Width = 80
            Height = 30
            Align = alClient
            AutoSize = True
            Stretch = True
            OnClick = BitBtn2Click
            OnMouseDown = ImgStartMouseDown
            OnMouseUp = ImgStartMouseUp
          end
          object Panel3: TPanel
            Left = 161
            Top = 1
            Width = 79
            Height = 30
            Align = alRight
            BevelOuter = bvNone
            Caption = '0'
            Color = clBlack
            Font.Name = 'Arial Narrow'
            Font.Height = -24
            Font.Style = [fsBold]
            Font.Color = clRed
          end
        end
      end
      object Panel13: TPanel
        Left = 0
        Top = 52
        Width = 10
        Height = 238
        Align = alLeft
        BevelOuter = bvNone
        Caption = ' '
        ParentColor = True
      end
      object Panel11: TPanel
        Left = 250
        Top = 52
        Width = 10
        Height = 238
        Align = alRight
        BevelOuter = bvNone
        Caption = ' '
        ParentColor = True
      end
      object Panel10: TPanel
        Left = 0
        Top = 290
        Width = 260
        Height = 10
        Align = alBottom
        BevelOuter = bvNone
        Caption = ' '
        ParentColor = True
      end
      object Panel2: TPanel
        Left = 10
        Top = 52
        Width = 240
        Height = 238
        Align = alClient
        BevelOuter = bvNone
        Caption = ' '
        ParentColor = True
          object BtnPanel: TPanel
            Left = 0
            Top = 0
            Width = 240
            Height = 238
            Align = alClient
            BevelOuter = bvNone
            Caption = ' '
            Color = clGray
            object Btn1: TPanel
              Left = 0
              Top = 0
              Width = 30
              Height = 30
              BevelInner = bvRaised
              BevelOuter = bvRaised
              Caption = '1'
              Color = clSilver
              Font.Name = 'Arial'
              Font.Height = -19
              Font.Style = [fsBold]
              Font.Color = clBlack
              OnMouseDown = Btn1MouseDown
            end
          end
      end
  end
  object Panel16: TPanel
    Left = 53
    Top = 185
    Width = 180
    Height = 91
    BevelOuter = bvNone
    Caption = ' '
    Color = clAqua
    Visible = False
    object ImgStartUp: TImage
      Left = 8
      Top = 8
      Width = 80
      Height = 30
      AutoSize = True
      Picture = 'ImgStartUp'
    end
    object ImgStartDown: TImage
      Left = 92
      Top = 8
      Width = 80
      Height = 30
      AutoSize = True
      Picture = 'ImgStartDown'
    end
    object ImgOptionsUp: TImage
      Left = 8
      Top = 50
      Width = 80
      Height = 30
      AutoSize = True
      Picture = 'ImgOptionsUp'
    end
    object ImgOptionsDown: TImage
      Left = 92
      Top = 50
      Width = 80
      Height = 30
      AutoSize = True
      Picture = 'ImgOptionsDown'
    end
  end
  object Timer1: TTimer
    Enabled = False
    Interval = 500
    OnTimer = Timer1Timer
  end
  object PopupMenu1: TPopupMenu
    object N3x3: TMenuItem
      Caption = '&3x3'
      Tag = 3
      OnClick = N3x3Click
    end
    object N4x4: TMenuItem
      Caption = '&4x4'
      Tag = 4
      OnClick = N3x3Click
    end
    object N5x5: TMenuItem
      Caption = '&5x5'
      Tag = 5
      OnClick = N3x3Click
    end
    object N6x6: TMenuItem
      Caption = '&6x6'
      Tag = 6
      OnClick = N3x3Click
    end
    object N7x7: TMenuItem
      Caption = '&7x7'
      Tag = 7
      OnClick = N3x3Click
    end
    object N8x8: TMenuItem
      Caption = '&8x8'
      Tag = 8
      OnClick = N3x3Click
    end
    object Sound1: TMenuItem
      Caption = 'Sound'
      Checked = True
      OnClick = Sound1Click
    end
  end
end
