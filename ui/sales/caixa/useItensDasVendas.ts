import { useCallback, useRef, useState } from 'react';
import { itensDaVenda, type ItemVendido } from '../api/itensDaVenda';

/** Each sale's lines, read the first time they are wanted and kept for the rest of the visit. */
export function useItensDasVendas() {
  const [itens, setItens] = useState<Record<string, ItemVendido[]>>({});
  const pedidos = useRef(new Map<string, Promise<ItemVendido[]>>());

  const obter = useCallback((vendaId: string): Promise<ItemVendido[]> => {
    let pedido = pedidos.current.get(vendaId);
    if (!pedido) {
      pedido = itensDaVenda(vendaId).then(
        (lidos) => {
          setItens((atuais) => ({ ...atuais, [vendaId]: lidos }));
          return lidos;
        },
        (erro: unknown) => {
          pedidos.current.delete(vendaId); // a failed read may be tried again
          throw erro;
        },
      );
      pedidos.current.set(vendaId, pedido);
    }
    return pedido;
  }, []);

  return { itens, obter };
}
