import type { ReactNode } from 'react';
import { Alerta, Botao, Campo, Dialogo } from '../kit';

interface Props {
  numero: number | null;
  motivo: string;
  cancelando: boolean;
  /** The page's error while the dialog covers the page. */
  erro: ReactNode;
  onMotivo: (texto: string) => void;
  onVoltar: () => void;
  onConfirmar: () => void;
}

export function DialogoCancelarVenda({ numero, motivo, cancelando, erro, onMotivo, onVoltar, onConfirmar }: Props) {
  return (
    <Dialogo
      aberto={numero !== null}
      titulo={numero !== null ? `Cancelar a venda nº ${numero}` : 'Cancelar venda'}
      onFechar={onVoltar}
      rodape={
        <>
          <Botao onClick={onVoltar}>Voltar</Botao>
          <Botao variante="perigo" disabled={cancelando} onClick={onConfirmar}>
            {cancelando ? 'Cancelando…' : 'Cancelar a venda'}
          </Botao>
        </>
      }
    >
      <div className="flex flex-col gap-3">
        {erro}
        <Alerta tom="alerta">
          Os produtos voltam para o estoque e a venda sai do faturamento. Ela continua no histórico, marcada como
          cancelada — venda que some é a forma mais fácil de o caixa não fechar.
        </Alerta>
        <Campo
          rotulo="Motivo"
          placeholder="Cliente desistiu, produto errado…"
          value={motivo}
          onChange={(e) => onMotivo(e.target.value)}
        />
      </div>
    </Dialogo>
  );
}
