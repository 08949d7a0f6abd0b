import { formatarMoeda } from '../../core/formatacao';
import { INFO_TIPO_ITEM, type TipoItem } from '../../core/vocabulario';
import type { ItemBalcao } from '../regras/carrinho';

interface Props {
  linhas: readonly ItemBalcao[];
  texto: string;
  onEscolher: (item: ItemBalcao) => void;
}

function rotuloTipo(tipo: string): string {
  return INFO_TIPO_ITEM[tipo as TipoItem]?.rotulo ?? tipo;
}

export function ResultadosBusca({ linhas, texto, onEscolher }: Props) {
  if (linhas.length === 0) {
    return (
      <p className="px-1 py-6 text-center text-sm text-texto-apagado">
        {texto.trim() !== '' ? 'Nada com esse nome ou código.' : 'Comece a digitar, ou bipe o código de barras.'}
      </p>
    );
  }
  return (
    <ul aria-label="Produtos" className="flex flex-col divide-y divide-borda rounded-md border border-borda bg-superficie">
      {linhas.map((item) => (
        <li key={item.id}>
          <button
            type="button"
            onClick={() => onEscolher(item)}
            className="flex w-full items-center gap-3 px-3 py-2 text-left hover:bg-superficie-hover cursor-pointer"
          >
            <span className="min-w-0 flex-1">
              <span className="block truncate text-sm font-medium text-texto">{item.nome}</span>
              <span className="block truncate text-xs text-texto-apagado">
                {item.sku ? `${item.sku} · ` : ''}
                {rotuloTipo(item.tipo)}
              </span>
            </span>
            <span className={`text-xs ${item.estoque <= 0 ? 'text-erro' : 'text-texto-fraco'}`}>
              {item.estoque <= 0 ? 'sem estoque' : `${item.estoque} un.`}
            </span>
            <span className="w-24 text-right text-sm font-medium tabular-nums text-texto">{formatarMoeda(item.preco)}</span>
          </button>
        </li>
      ))}
    </ul>
  );
}
