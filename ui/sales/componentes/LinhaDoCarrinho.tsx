import { Minus, Plus, X } from 'lucide-react';
import { formatarMoeda, mascaraMoeda, moedaParaCampo } from '../../core/formatacao';
import { acimaDoEstoque, centavosDoCampo, totalDaLinha, type LinhaCarrinho } from '../regras/carrinho';
import { Campo } from '../kit';

interface Props {
  linha: LinhaCarrinho;
  onQuantidade: (passo: number) => void;
  onPreco: (centavos: number) => void;
  onTirar: () => void;
  /** Enter in the price field: back to the search for the next scan. */
  onPronto: () => void;
}

const botaoPequeno =
  'inline-flex size-7 items-center justify-center rounded-md border border-borda-forte text-texto hover:bg-superficie-hover cursor-pointer';

export function LinhaDoCarrinho({ linha, onQuantidade, onPreco, onTirar, onPronto }: Props) {
  const { descricao } = linha;
  return (
    <li className="flex flex-col gap-1.5 py-2">
      <div className="flex items-start gap-2">
        <span className="min-w-0 flex-1 text-sm font-medium text-texto">{descricao}</span>
        <button type="button" aria-label={`Tirar ${descricao} do carrinho`} title="Tirar do carrinho" onClick={onTirar} className="text-texto-apagado hover:text-erro cursor-pointer">
          <X size={16} aria-hidden />
        </button>
      </div>
      <div className="flex items-center gap-2">
        <button type="button" aria-label={`Menos um ${descricao}`} onClick={() => onQuantidade(-1)} className={botaoPequeno}>
          <Minus size={14} aria-hidden />
        </button>
        <span data-testid="quantidade" className="w-8 text-center text-sm tabular-nums">
          {linha.quantidade}
        </span>
        <button type="button" aria-label={`Mais um ${descricao}`} onClick={() => onQuantidade(1)} className={botaoPequeno}>
          <Plus size={14} aria-hidden />
        </button>
        <span className="text-sm text-texto-apagado">×</span>
        <Campo
          rotulo={<span className="sr-only">{`Preço de ${descricao}`}</span>}
          prefixo="R$"
          inputMode="numeric"
          className="w-32"
          value={moedaParaCampo(linha.precoCentavos / 100)}
          onChange={(e) => onPreco(centavosDoCampo(mascaraMoeda(e.target.value)))}
          onKeyDown={(e) => {
            if (e.key !== 'Enter') return;
            e.preventDefault();
            onPronto();
          }}
        />
        <span data-testid="total-linha" className="ml-auto text-sm font-medium tabular-nums text-texto">
          {formatarMoeda(totalDaLinha(linha) / 100)}
        </span>
      </div>
      {acimaDoEstoque(linha) && (
        <p className="text-xs text-alerta">{`Estoque registrado: ${linha.estoque}. A venda passa mesmo assim — depois confira a prateleira.`}</p>
      )}
    </li>
  );
}
